/*
 * Draws an emoji on a panel whose corner radius is half its width, so the box has to be square to
 * give a disc.
 */
#include "referral/referral_look.h"

#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace referral {

eng::Node* EmojiBadge(eng::Node* parent, const std::string& emoji, const eng::Rect& box) {
    auto* disc = th::MakePanel(parent, "Badge", box, th::kCardLight, box.w / 2);
    disc->SetBorder(th::kGold, 4);
    th::MakeLabel(disc, "Emoji", emoji, {0, 0, box.w, box.h}, box.h * 0.5f);
    return disc;
}

}  // namespace referral
