#pragma once
// The renderer's sources include libepoxy's header on the desktop. In the browser the context is
// WebGL 2 (OpenGL ES 3.0) with its functions linked directly, so this header stands in for it:
// ES 3.0's own declarations plus the few desktop names the renderer uses, mapped to what WebGL 2
// offers.
#include <GLES3/gl3.h>

// WebGL 2 has no border colour; edge clamping keeps shadow lookups inside the map.
#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER GL_CLAMP_TO_EDGE
#endif

// ES 3.0 has no core texture-to-texture copy and no extension list worth reading: the renderer's
// copy path stays off.
inline int epoxy_gl_version() {
    return 30;
}
inline bool epoxy_has_gl_extension(const char*) {
    return false;
}
inline void glCopyImageSubData(GLuint, GLenum, GLint, GLint, GLint, GLint, GLuint, GLenum, GLint,
                               GLint, GLint, GLint, GLsizei, GLsizei, GLsizei) {}

// ES names the draw-buffer call in its plural form only.
inline void glDrawBuffer(GLenum buffer) {
    glDrawBuffers(1, &buffer);
}
