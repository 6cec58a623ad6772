#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 _MainTex_TexelSize;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform float _BlurFactor;
uniform vec4 _BlurCenter;
// Samples along the line towards the centre: the further from it, the
// longer the streak.
const int kSamples = 8;
void main() {
    vec2 dir = (_BlurCenter.xy - vTexCoord) * _BlurFactor * 0.012;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < kSamples; ++i)
        sum += texture(uTexture, vTexCoord + dir * float(i));
    fragColor = sum / float(kSamples);
}
