#pragma once
// The five looks of the "样式" menu as Qt palettes over the Fusion style:
// blue, black, silver and aqua, and a light "Windows 7" look.

#include <QPalette>

namespace qm {

QPalette PaletteOfLook(int lookId);

// Sets the application's style and palette; unknown ids take the default look.
void ApplyLookToApplication(int lookId);

}  // namespace qm
