#pragma once
// GLSL of the mesh pass: the lit surface, the depth-only shadow caster and the sky gradient.
namespace hf::backend::shaders {

// Instance attributes: 2..5 model, 6..8 normal matrix, 9 colour, 10 flash (rgb, blend),
// 11 pattern colour, 12 (pattern, scale, unlit, receives shadows).
//
// A software rasteriser pays for every instruction of the pixel shader on every pixel, so all
// that changes slowly across a face is worked out here per vertex: the hemisphere ambient, the
// highlight and rim (bodies are finely enough tessellated for them to stay round, and boxes have
// flat faces), the hit flash folded into the colours, the shadow lookup position with its bias.
// What stays per pixel is what shows at pixel scale: the sun's diffuse term with the shadow,
// the surface pattern and the fog (which must reach the horizon colour mid-face on the ground).
// Shared by both lit stages: the sun's highlight, (n.h)^32 by five squarings.
inline const char* kLitCommon = R"(
float Highlight(vec3 n, vec3 h) {
    float nh = max(dot(n, h), 0.0);
    nh *= nh;
    nh *= nh;
    nh *= nh;
    nh *= nh;
    return nh * nh;
}
)";

inline const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iFlash;
layout(location = 11) in vec4 iPattern;
layout(location = 12) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir;
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
out vec3 vNormal;
#ifdef SHADOWS
out vec3 vShadow;
#endif
out vec4 vAmbient;  // rgb ambient light, a: the sun's share (0 on unlit draws)
out vec4 vExtra;    // rgb: rim light, a: highlight strength
out float vDepth;
flat out vec4 vColor;
flat out vec3 vFlash;
#if PATTERN > 0 && PATTERN < 8
out vec3 vSurface;  // world position times the pattern's scale
flat out vec3 vSecond;
#endif
#if PATTERN == 6
out vec3 vView;
#endif
#ifdef SOFT_EDGES
out vec2 vLocal;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    // Fog goes by depth along the view: it interpolates exactly across a face.
    vDepth = gl_Position.w;
    vec3 n = normalize(iNormal * aNormal);
    // The hit flash replaces the colour by `blend`: the pattern's colours keep (1 - blend) and
    // the flash colour comes on top, which is the same mix after the pattern is applied.
    float blend = clamp(iFlash.a, 0.0, 1.0);
    vColor = vec4(iColor.rgb * (1.0 - blend), iColor.a);
    vFlash = iFlash.rgb * blend;
#if PATTERN > 0 && PATTERN < 8
    vSurface = world.xyz * iParams.y;
    vSecond = iPattern.rgb * (1.0 - blend);
#endif
#if PATTERN == 6
    vView = uEye - world.xyz;
#endif
#ifdef SOFT_EDGES
    vLocal = aPosition.xy;
#endif
    if (iParams.z > 0.5) {  // unlit: full colour, no sun
        vNormal = vec3(0.0, 1.0, 0.0);
        vAmbient = vec4(1.0, 1.0, 1.0, 0.0);
        vExtra = vec4(0.0);
#ifdef SHADOWS
        vShadow = vec3(0.5, 0.5, 0.0);
#endif
        return;
    }
    vNormal = n;
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    vec3 v = normalize(uEye - world.xyz);
    float nh = Highlight(n, normalize(l + v));
    float edge = 1.0 - max(dot(n, v), 0.0);
    vAmbient = vec4(mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5), 1.0);
    // A soft rim keeps silhouettes readable against the sky.
    vExtra = vec4(uSkyAmbient * (edge * edge * edge * 0.18), ndl > 0.0 ? nh * 0.1 : 0.0);
#ifdef SHADOWS
    // The shadow map is an orthographic view: no divide per pixel. A draw that receives no
    // shadow looks up depth 0, which every texel passes; outside the map the border is lit.
    vec3 c = (uShadowMatrix * world).xyz * 0.5 + 0.5;
    float bias = 0.0012 + 0.0025 * (1.0 - ndl);
    vShadow = iParams.w > 0.5 ? vec3(c.xy, c.z - bias) : vec3(0.5, 0.5, 0.0);
#endif
}
)";

// Built once per PATTERN; opaque surfaces go without `discard`, so the rasteriser can reject
// hidden pixels before shading them, and blended draws add SOFT_EDGES for round particles.
inline const char* kLitFragment = R"(
in vec3 vNormal;
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
in vec4 vAmbient;
in vec4 vExtra;
in float vDepth;
flat in vec4 vColor;
flat in vec3 vFlash;
#if PATTERN > 0 && PATTERN < 8
in vec3 vSurface;
flat in vec3 vSecond;
#endif
#if PATTERN == 6
in vec3 vView;
#endif
#ifdef SOFT_EDGES
in vec2 vLocal;
#endif
uniform vec3 uLightDir;
uniform vec3 uSun;
uniform vec3 uFog;
uniform vec3 uFogRange;  // start, 1 / (end - start), density
uniform float uTime;
out vec4 fragColor;

// Arithmetic hash: no sin, which a software rasteriser evaluates as a long polynomial.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x),
               mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
#if PATTERN > 0 && PATTERN < 8
// World coordinates across the face: floors use xz, walls the horizontal axis and height.
vec2 surfaceUv(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}
vec3 pattern(vec3 base, vec3 second, vec2 uv, inout float shine) {
#if PATTERN == 1  // tiles with grout
    vec2 f = fract(uv);
    float grout = step(0.93, max(f.x, f.y));
    return mix(base * (0.92 + hash(floor(uv)) * 0.16), second, grout);
#elif PATTERN == 2  // planks: rows of boards with seams and grain
    float row = floor(uv.y);
    float seam = max(step(0.9, fract(uv.y)), step(0.975, fract(uv.x * 0.25 + hash(vec2(row, 3)))));
    float grain = noise(vec2(uv.x * 0.8, uv.y * 10.0)) * 0.2 - 0.1;
    return mix(base * (0.86 + hash(vec2(row, 1)) * 0.22 + grain), second, seam);
#elif PATTERN == 3  // corrugated sheet with rust patches
    // A triangle wave shaped like a sine: the ribs read the same without the polynomial.
    float t = abs(fract(uv.x) * 2.0 - 1.0);
    float rib = t * t * (3.0 - 2.0 * t) * 2.0 - 1.0;
    vec3 c = base * (0.82 + 0.18 * rib);
    return mix(c, second, smoothstep(0.6, 0.9, noise(uv * 0.3 + 3.1)) * 0.75);
#elif PATTERN == 4  // rust blotches over paint
    float m = noise(uv) * 0.65 + noise(uv * 3.3) * 0.35;
    return mix(base, second, smoothstep(0.45, 0.72, m));
#elif PATTERN == 5  // hazard stripes
    return mix(base, second, step(0.5, fract((uv.x + uv.y) * 0.5)));
#elif PATTERN == 6  // water: drifting ripples that catch the sun
    float w = noise(uv + vec2(uTime * 0.35, uTime * 0.2)) +
              noise(uv * 2.7 - vec2(uTime * 0.25, 0.0)) * 0.5;
    shine = 0.6 + w * 0.6;
    return mix(base, second, w * 0.55);
#else  // concrete: mottled slabs with joints
    float m = noise(uv) * 0.5 + noise(uv * 4.0) * 0.25;
    float joint = max(step(0.985, fract(uv.x * 0.25)), step(0.985, fract(uv.y * 0.25)));
    return mix(base * (0.84 + m * 0.32), second, joint);
#endif
}
#endif
void main() {
    float alpha = vColor.a;
#ifdef SOFT_EDGES
#if PATTERN == 8  // soft round particle
    float r = length(vLocal) * 2.0;
    alpha *= 1.0 - smoothstep(0.35, 1.0, r);
    if (alpha <= 0.004) discard;
#endif
#endif
    vec3 n = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-8));
    float highlight = vExtra.a;
#if PATTERN > 0 && PATTERN < 8
    float shine = 0.0;
    vec3 albedo = pattern(vColor.rgb, vSecond, surfaceUv(vSurface, n), shine);
#if PATTERN == 6
    // Ripples move the highlight about, so on water it is worked out per pixel.
    highlight = Highlight(n, normalize(normalize(vView) - uLightDir)) * (0.1 + shine);
#endif
#else
    vec3 albedo = vColor.rgb;
#endif
    albedo += vFlash;
    float ndl = max(dot(n, -uLightDir), 0.0) * vAmbient.a;
#ifdef SHADOWS
    float sun = texture(uShadowMap, vShadow);
#else
    float sun = 1.0;
#endif
    vec3 lit = albedo * (vAmbient.rgb + uSun * (ndl * sun)) + uSun * (highlight * sun) + vExtra.rgb;
    float fog = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFog, fog * uFogRange.z), alpha);
}
)";

inline const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uShadowViewProj;
void main() { gl_Position = uShadowViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

inline const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky is a grid at the far plane over the part of the screen above the horizon (below it
// the clear colour is the horizon's), coloured per vertex: it only fills what no mesh covered, and
// the gradient and the broad glow around the sun change slowly enough for the pixel shader to do
// nothing but pass the colour on. The sun's own tight disc is added by a second program, drawn only
// over the small square around the sun when it is in view.
inline const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform ivec2 uGrid;   // columns, rows
uniform float uBottom;  // where the grid starts on screen, from -1 (the bottom) up
out vec3 vColor;
void main() {
    // Two triangles per cell, six vertices each.
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    int cx = cell - (cell / uGrid.x) * uGrid.x + (corner == 1 || corner == 4 || corner == 5 ? 1 : 0);
    int cy = cell / uGrid.x + (corner == 2 || corner == 3 || corner == 5 ? 1 : 0);
    vec2 g = vec2(cx, cy) / vec2(uGrid);
    vec2 p = vec2(g.x * 2.0 - 1.0, mix(uBottom, 1.0, g.y));
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uEye);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, sqrt(up));
    c = d.y < 0.0 ? uHorizon * (1.0 + d.y * 0.3) : c;
    float t = max(dot(d, -uSunDir), 0.0);
    float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    vColor = c + uSun * (t8 * t2 * 0.15);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun's disc, added over the sky inside a scissor box around it.
inline const char* kSunVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kSunFragment = R"(#version 330 core
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vFar.xyz / vFar.w - uEye);
    // Repeated squaring: pow costs a log and an exp per pixel.
    float t = max(dot(d, -uSunDir), 0.0);
    float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    float t16 = t8 * t8, t32 = t16 * t16, t64 = t32 * t32, t128 = t64 * t64;
    fragColor = vec4(uSun * (t128 * t128 * 1.2), 1.0);
}
)";

}  // namespace hf::backend::shaders
