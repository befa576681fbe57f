#include "app/App.h"

// Sanitizer builds: the system libraries behind the window and physics (D-Bus through SDL, Mesa,
// Bullet's own allocator) keep memory until exit, which is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libBulletDynamics.so\nleak:libBulletCollision.so\nleak:libGLX_"
           "mesa.so\n"
           "leak:libgallium\nleak:swrast_dri.so\nleak:libX11.so\nleak:libSDL2\n";
}

int main(int argc, char** argv) {
    return hf::app::Main(argc, argv);
}
