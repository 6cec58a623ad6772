/*
 * Records the anchored position once in Awake; reset restores it and reactivates the object, even
 * without a RectTransform.
 */
#include "game/ui/TipObject.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void TipObject::Awake() {
    rectTransform = GetComponent<eng::ui::RectTransform>();
    if (rectTransform) oriPos = rectTransform->anchoredPosition();
}

void TipObject::reset() {
    if (rectTransform) rectTransform->setAnchoredPosition(oriPos);
    gameObject().SetActive(true);
}
