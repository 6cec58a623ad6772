#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Filter; // threshold, threshold - knee, 2 knee, 0.25 / knee
// Keeps what is brighter than the threshold, with a soft knee below it so
// that the glow fades in rather than switching on at one brightness.
vec3 prefilter(vec3 c) {
    float brightness = max(c.r, max(c.g, c.b));
    float soft = clamp(brightness - _Filter.y, 0.0, _Filter.z);
    soft = soft * soft * _Filter.w;
    float contribution = max(soft, brightness - _Filter.x) / max(brightness, 0.00001);
    return c * contribution;
}
// The first level is exactly half the picture: one bilinear tap between
// four texels is their 2x2 box, at a quarter of the taps of sampleBox.
void main() {
    fragColor = vec4(prefilter(texture(uTexture, vTexCoord).rgb), 1.0);
}
