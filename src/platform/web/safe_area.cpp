// Reads env(safe-area-inset-*) through a hidden element whose padding is those values: script cannot
// read env() itself, but the element's computed padding is the value the browser gives it.
#include "platform/web/safe_area.h"

#include <emscripten.h>

namespace web {
namespace {

EM_JS(void, read_safe_area, (float* out), {
    var probe = document.getElementById("pawlinko-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "pawlinko-safe-area";
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
                              "pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
                              "env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var sides = [ "paddingLeft", "paddingTop", "paddingRight", "paddingBottom" ];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(style[sides[i]]) || 0;
});

}  // namespace

engine::ScreenInsets SafeAreaInsets() {
    float sides[4] = {0, 0, 0, 0};
    read_safe_area(sides);
    return {sides[0], sides[1], sides[2], sides[3]};
}

}  // namespace web
