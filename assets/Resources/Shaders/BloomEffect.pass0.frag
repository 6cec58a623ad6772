#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 _MainTex_TexelSize;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Filter; // threshold, threshold - knee, 2 knee, 0.25 / knee
// Four bilinear taps around the texel: a 4x4 box for delta 1 (going
// down), a 3x3 tent for delta 0.5 (going up).
vec3 sampleBox(float delta) {
    vec4 o = _MainTex_TexelSize.xyxy * vec2(-delta, delta).xxyy;
    vec3 s = texture(uTexture, vTexCoord + o.xy).rgb + texture(uTexture, vTexCoord + o.zy).rgb +
             texture(uTexture, vTexCoord + o.xw).rgb + texture(uTexture, vTexCoord + o.zw).rgb;
    return s * 0.25;
}
// Keeps what is brighter than the threshold, with a soft knee below it so
// that the glow fades in rather than switching on at one brightness.
vec3 prefilter(vec3 c) {
    float brightness = max(c.r, max(c.g, c.b));
    float soft = clamp(brightness - _Filter.y, 0.0, _Filter.z);
    soft = soft * soft * _Filter.w;
    float contribution = max(soft, brightness - _Filter.x) / max(brightness, 0.00001);
    return c * contribution;
}
void main() {
    fragColor = vec4(prefilter(sampleBox(1.0)), 1.0);
}
