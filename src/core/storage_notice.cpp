#include "core/storage_notice.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

StorageNotice::StorageNotice() : eng::Node("StorageNotice") {
    // Laid out like a screen layer: 720 wide, centred, as tall as the screen; it takes no tap.
    rect.anchorMin = {0.5f, 0};
    rect.anchorMax = {0.5f, 1};
    rect.sizeDelta = {eng::Engine::kRefWidth, 0};
    auto* panel = th::MakePanel(this, "storageFullNotice", {24, 96, 672, 150},
                                eng::Color::Rgb(0x8E, 0x1B, 0x2B));
    panel->SetBorder(th::kGold, 2);
    auto* text = th::MakeLabel(panel, "storageFullText", kText, {24, 12, 624, 126}, th::kSmallSize,
                               th::kWhite);
    text->SetWrap(true);
    panel_ = panel;
    panel_->SetActive(false);

    auto& store = eng::Engine::Get().store();
    Own(store.OnWriteFailed([this] { Show(); }));
    // Unsaved values go to the file as soon as there is room again.
    InvokeRepeating(
        [] {
            auto& s = eng::Engine::Get().store();
            if (s.Unsaved()) s.Flush();
        },
        kRetrySeconds, kRetrySeconds);
}

void StorageNotice::Show() {
    eng::Log::Warn("app: the phone's storage is full; the sign-in and settings are kept in memory");
    panel_->SetActive(true);
    StopRoutine(hide_);
    hide_ = RunAfter(kShowSeconds, [this] { panel_->SetActive(false); });
}

bool StorageNotice::Showing() const {
    return panel_->IsActiveSelf();
}

void StorageNotice::OnDestroy() {
    // A last try before the app goes (the notice has stopped listening by now).
    if (auto* e = eng::Engine::TryGet()) e->store().Flush();
}
