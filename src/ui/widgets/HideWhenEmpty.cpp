// Hiding an undecorated ribbon.
#include "ui/widgets/HideWhenEmpty.h"

#include "engine/core/GameObject.h"

namespace content {

void HideWhenEmpty::Start() {
    if (!text || text->text().empty()) gameObject()->SetActive(false);
}

}  // namespace content
