/*
 * Shows one gift as an icon and opens the matching popup on a tap. RefreshInfo stores the gift
 * that OnClick later uses, and the gift's type decides both the picture and the form.
 */
#include "screens/TipChild.h"

#include "engine/GameObject.h"

#include "core/EnumNames.h"
#include "core/ExtendMethod.h"
#include "screens/UIMain.h"

void TipChild::RefreshInfo(std::shared_ptr<GiftInfo> gift) {
    // Stored before the image check, so an entry without an image still reacts to taps.
    info = std::move(gift);
    if (!info || !image) return;
    ExtendMethod::SetImage(image.get(), std::string(EnumName(info->type)), false);
}

const char* TipChild::PopupFor(GiftType type) {
    switch (type) {
        case GiftType::Tip: return "UI/UITip";
        case GiftType::New: return "UI/UINew";
        case GiftType::GoldProduct: return "UI/UIGift";
        case GiftType::Gift: return "UI/UIRandomGift";
        case GiftType::None: break;
    }
    return nullptr;
}

void TipChild::OnClick(const std::string& name) {
    if (name != "BtnInformation") {
        ListView_Child::OnClick(name);
        return;
    }
    if (!info) return;
    // The form receives a bare pointer; this entry's shared_ptr keeps its own share of the gift.
    if (const char* popup = PopupFor(info->type)) UIMain::OpenForm(popup, FormArgs{info.get()});
}

void TipChild::Fields(engine::FieldVisitor& v) {
    ListView_Child::Fields(v);
    v("image", image);
}
