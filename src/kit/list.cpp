#include "kit/list.h"

#include <vector>

#include "engine/engine.h"
#include "engine/node.h"
#include "ui/image.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace kit {

namespace {
// Hides (alpha 0) the rows of a vertical list that lie outside its scroll view,
// with a margin of one viewport so a fast fling never shows an empty row.
class RowCuller : public eng::Node {
  public:
    RowCuller(ui::ScrollView* view) : eng::Node("RowCuller"), view_(view) {
        if (eng::Engine::TryGet()) EnableUpdate(true);
    }
    double UpdateDueIn() const override { return kOnChange; }
    void Update() override {
        eng::Node* content = view_->Content();
        if (!content) return;
        const float viewH = view_->Size().y;
        const float top = view_->Offset() - viewH, bottom = view_->Offset() + 2 * viewH;
        for (auto& up : content->Children()) {
            eng::Node* row = up.get();
            const float h = row->rect.sizeDelta.y;
            const float rowTop = row->rect.anchoredPosition.y - row->rect.pivot.y * h;
            row->alpha = rowTop + h >= top && rowTop <= bottom ? 1.f : 0.f;
        }
    }

  private:
    ui::ScrollView* view_;
};
}  // namespace

ui::VerticalLayout* MakeCulledList(eng::Node* parent, const std::string& name, const eng::Rect& box,
                                   float spacing, ui::ScrollView** scrollOut) {
    ui::ScrollView* view = nullptr;
    auto* list = th::MakeScrollList(parent, name, box, spacing, &view);
    view->Add<RowCuller>(view);
    if (scrollOut) *scrollOut = view;
    return list;
}

void ClearChildren(eng::Node* n) {
    if (!n) return;
    std::vector<eng::Node*> rows;
    for (auto& c : n->Children()) rows.push_back(c.get());
    for (eng::Node* r : rows) r->Destroy();
}

ui::Image* MakeRow(eng::Node* list, const std::string& name, float height, eng::Color color) {
    auto* row = list->Add<ui::Image>(name);
    row->rect.sizeDelta = {0, height};
    row->SetColor(color);
    row->SetCornerRadius(18);
    return row;
}

}  // namespace kit
