// The modal dialog's layout: a dimmed screen, a card with a title, a message, an OK control or a yes and
// a no control, and a close control in the card's corner.
#pragma once

namespace scene {

// Builds the dialog as a root drawn above the pages; the box starts closed.
void BuildDialog();

}  // namespace scene
