/*
 * Ties widget classes to the names used in scene data, and finds an object by a slash-separated
 * path such as "../Panel/Title" from a given start. The path is consumed one segment at a time,
 * each staying put or moving one level up or down the tree, and a failed step yields nullptr.
 */
#include "engine/ui/UIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICommon.h"

namespace eng::ui {

void registerUIComponents() {
    ComponentRegistry::add<RectTransform>("RectTransform");
    ComponentRegistry::add<Canvas>("Canvas");
    ComponentRegistry::add<CanvasScaler>("CanvasScaler");
    ComponentRegistry::add<CanvasGroup>("CanvasGroup");
    ComponentRegistry::add<RectMask>("RectMask");
    ComponentRegistry::add<Image>("Image");
    ComponentRegistry::add<Text>("Text");
    ComponentRegistry::add<Button>("Button");
    ComponentRegistry::add<Toggle>("Toggle");
    ComponentRegistry::add<ToggleGroup>("ToggleGroup");
    ComponentRegistry::add<Slider>("Slider");
    ComponentRegistry::add<ScrollRect>("ScrollRect");
}

GameObject* findRelative(GameObject& from, std::string_view path) {
    if (path.empty()) return nullptr;
    GameObject* node = &from;
    while (!path.empty() && node) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Without a slash, npos + 1 would wrap to 0 and substr would return the same text forever,
        // so the last segment empties the path explicitly.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments stand still: "a//b" equals "a/b", and "/" gives the start object.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            node = node->parent();
            continue;
        }
        GameObject* next = nullptr;
        // Looks at direct children only; among equal names the first wins.
        for (const auto& c : node->children())
            if (c->name() == part) {
                next = c.get();
                break;
            }
        node = next;
    }
    return node;
}

} // namespace eng::ui
