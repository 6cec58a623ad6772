#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 _MainTex_TexelSize;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
// Four bilinear taps around the texel: a 4x4 box for delta 1 (going
// down), a 3x3 tent for delta 0.5 (going up).
vec3 sampleBox(float delta) {
    vec4 o = _MainTex_TexelSize.xyxy * vec2(-delta, delta).xxyy;
    vec3 s = texture(uTexture, vTexCoord + o.xy).rgb + texture(uTexture, vTexCoord + o.zy).rgb +
             texture(uTexture, vTexCoord + o.xw).rgb + texture(uTexture, vTexCoord + o.zw).rgb;
    return s * 0.25;
}
void main() {
    fragColor = vec4(sampleBox(1.0), 1.0);
}
