#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform sampler2D _BlurTex;
uniform float _LerpFactor;
uniform vec4 _BlurCenter;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
// The blurred picture weighs more towards the edges: the middle of the
// screen stays readable while the rest streaks.
void main() {
    float edge = clamp(length(vTexCoord - _BlurCenter.xy) * 2.0, 0.0, 1.0);
    fragColor = mix(texture(uTexture, vTexCoord), texture(_BlurTex, vTexCoord),
                    _LerpFactor * edge);
}
