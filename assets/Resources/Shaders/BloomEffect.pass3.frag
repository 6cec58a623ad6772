#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D _SourceTex;
uniform float _Intensity;
void main() {
    // One bilinear tap: the half-size bloom is smooth already, and this is
    // the one bloom pass at full size.
    vec4 c = texture(_SourceTex, vTexCoord);
    c.rgb += _Intensity * texture(uTexture, vTexCoord).rgb;
    fragColor = c;
}
