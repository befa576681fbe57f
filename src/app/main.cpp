#include "app/App.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebPage.h"
#endif

// Sanitizer builds: the system libraries behind the window and physics (D-Bus through SDL, Mesa,
// Bullet's own allocator) keep memory until exit, which is not ours to free.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak sanitizer looks for
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libBulletDynamics.so\nleak:libBulletCollision.so\nleak:libGLX_"
           "mesa.so\n"
           "leak:libgallium\nleak:swrast_dri.so\nleak:libX11.so\nleak:libSDL2\n";
}

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The page's arguments come from its address (see web/index.html). A windowed run ends from
    // the browser's frame loop; a headless one returns here, and both end the page's run.
    hf::backend::WebPage::Install();
    hf::backend::WebPage::Exit(hf::app::Main(argc, argv));
#else
    return hf::app::Main(argc, argv);
#endif
}
