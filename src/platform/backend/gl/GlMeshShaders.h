#pragma once
// GLSL of the mesh pass: the lit surface, the depth-only shadow caster and the sky gradient.
namespace hf::backend::shaders {

// Instance attributes: 2..5 model, 6..8 normal matrix, 9 colour, 10 flash (rgb, blend),
// 11 pattern colour, 12 (pattern, scale, unlit, receives shadows).
inline const char* kLitVertex = R"(#version 330 core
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
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vShadow;
out float vDepth;
flat out vec4 vColor;
flat out vec4 vFlash;
flat out vec4 vPatternColor;
flat out vec4 vParams;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    vNormal = iNormal * aNormal;
    vShadow = uShadowMatrix * world;
    vColor = iColor;
    vFlash = iFlash;
    vPatternColor = iPattern;
    vParams = iParams;
    gl_Position = uViewProj * world;
    // Fog goes by depth along the view: it interpolates exactly across a face, so the pixel
    // shader need not measure a distance per pixel.
    vDepth = gl_Position.w;
}
)";

// Built once per PATTERN; opaque surfaces go without `discard`, so the rasteriser can reject
// hidden pixels before shading them, and blended draws add SOFT_EDGES for round particles.
inline const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vShadow;
in float vDepth;
flat in vec4 vColor;
flat in vec4 vFlash;
flat in vec4 vPatternColor;
flat in vec4 vParams;
uniform vec3 uLightDir;
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFog;
uniform vec3 uFogRange;
uniform vec3 uEye;
uniform float uTime;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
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
// World coordinates across the face: floors use xz, walls the horizontal axis and height.
vec2 surfaceUv(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}
vec3 pattern(vec3 base, vec3 second, int kind, float scale, vec3 p, vec3 n, inout float shine) {
    vec2 uv = surfaceUv(p, n) * scale;
    if (kind == 1) {  // tiles with grout
        vec2 f = fract(uv);
        float grout = step(0.93, max(f.x, f.y));
        return mix(base * (0.92 + hash(floor(uv)) * 0.16), second, grout);
    }
    if (kind == 2) {  // planks: rows of boards with seams and grain
        float row = floor(uv.y);
        float seam = max(step(0.9, fract(uv.y)), step(0.975, fract(uv.x * 0.25 + hash(vec2(row, 3)))));
        float grain = noise(vec2(uv.x * 0.8, uv.y * 10.0)) * 0.2 - 0.1;
        return mix(base * (0.86 + hash(vec2(row, 1)) * 0.22 + grain), second, seam);
    }
    if (kind == 3) {  // corrugated sheet with rust patches
        float rib = sin(uv.x * 6.2831);
        vec3 c = base * (0.82 + 0.18 * rib);
        return mix(c, second, smoothstep(0.6, 0.9, noise(uv * 0.3 + 3.1)) * 0.75);
    }
    if (kind == 4) {  // rust blotches over paint
        float m = noise(uv) * 0.65 + noise(uv * 3.3) * 0.35;
        return mix(base, second, smoothstep(0.45, 0.72, m));
    }
    if (kind == 5) {  // hazard stripes
        return mix(base, second, step(0.5, fract((uv.x + uv.y) * 0.5)));
    }
    if (kind == 6) {  // water: drifting ripples that catch the sun
        float w = noise(uv + vec2(uTime * 0.35, uTime * 0.2)) +
                  noise(uv * 2.7 - vec2(uTime * 0.25, 0.0)) * 0.5;
        shine = 0.6 + w * 0.6;
        return mix(base, second, w * 0.55);
    }
    if (kind == 7) {  // concrete: mottled slabs with joints
        float m = noise(uv) * 0.5 + noise(uv * 4.0) * 0.25;
        float joint = max(step(0.985, fract(uv.x * 0.25)), step(0.985, fract(uv.y * 0.25)));
        return mix(base * (0.84 + m * 0.32), second, joint);
    }
    return base;
}
float shadowAt(float ndl) {
    if (uShadowOn == 0) return 1.0;
    vec3 c = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = 0.0012 + 0.0025 * (1.0 - ndl);
    return texture(uShadowMap, vec3(c.xy, c.z - bias));
}
void main() {
    // Each pattern is its own program: a software rasteriser runs every branch of a shader for
    // every pixel, so one shader with all patterns would pay for all of them everywhere.
    const int kind = PATTERN;
    vec4 base = vColor;
    float alpha = base.a;
#ifdef SOFT_EDGES
    if (kind == 8) {  // soft round particle
        float r = length(vLocal.xy) * 2.0;
        alpha *= 1.0 - smoothstep(0.35, 1.0, r);
        if (alpha <= 0.004) discard;
    }
#endif
    vec3 n = normalize(vNormal);
    float shine = 0.0;
    vec3 albedo = kind > 0 && kind < 8
                      ? pattern(base.rgb, vPatternColor.rgb, kind, vParams.y, vWorld, n, shine)
                      : base.rgb;
    albedo = mix(albedo, vFlash.rgb, clamp(vFlash.a, 0.0, 1.0));
    vec3 lit = albedo;
    if (vParams.z < 0.5) {
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float sun = ndl > 0.0 && vParams.w > 0.5 ? shadowAt(ndl) * ndl : ndl;
        vec3 v = normalize(uEye - vWorld);
        vec3 h = normalize(l + v);
        // A tight highlight by repeated squaring (x^32) instead of pow.
        float nh = max(dot(n, h), 0.0);
        nh *= nh;
        nh *= nh;
        nh *= nh;
        nh *= nh;
        nh *= nh;
        float specular = nh * (0.1 + shine) * (ndl > 0.0 ? sun / ndl : 0.0);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        // A soft rim keeps silhouettes readable against the sky.
        float edge = 1.0 - max(dot(n, v), 0.0);
        float rim = edge * edge * edge * 0.18;
        lit = albedo * (ambient + uSun * sun) + uSun * specular + uSkyAmbient * rim;
    }
    float fog = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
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

// One triangle over the screen at the far plane: it only fills what no mesh covered.
inline const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kSkyFragment = R"(#version 330 core
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vFar.xyz / vFar.w - uEye);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, sqrt(up));
    c = d.y < 0.0 ? uHorizon * (1.0 + d.y * 0.3) : c;
    // The sun's disc and glow by repeated squaring: pow costs a log and an exp per pixel.
    float t = max(dot(d, -uSunDir), 0.0);
    float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    float t16 = t8 * t8, t32 = t16 * t16, t64 = t32 * t32, t128 = t64 * t64;
    c += uSun * (t128 * t128 * 1.2 + t8 * t2 * 0.15);
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace hf::backend::shaders
