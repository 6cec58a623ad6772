#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 _MainTex_TexelSize;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 offsets;  // (1, 0) across, (0, 1) down
uniform float _BlurSize;
// Seven taps of a binomial kernel along one axis; two passes make it round.
void main() {
    vec2 step = offsets.xy * _MainTex_TexelSize.xy * _BlurSize;
    vec4 c = texture(uTexture, vTexCoord) * 0.3125;
    c += (texture(uTexture, vTexCoord + step) + texture(uTexture, vTexCoord - step)) * 0.234375;
    c += (texture(uTexture, vTexCoord + 2.0 * step) + texture(uTexture, vTexCoord - 2.0 * step)) *
         0.09375;
    c += (texture(uTexture, vTexCoord + 3.0 * step) + texture(uTexture, vTexCoord - 3.0 * step)) *
         0.015625;
    fragColor = c;
}
