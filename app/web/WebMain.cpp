#include "web/WebGame.h"

#include <emscripten.h>

EM_JS(void, pageFailed, (const char* why), { Module.wobblixPage.fail(UTF8ToString(why)); });

int main() {
    // Lives as long as the page: the browser calls its frames after main has returned.
    auto* game = new WebGame();
    if (!game->start()) {
        pageFailed("The game could not start drawing in this browser.");
    }
    return 0;
}
