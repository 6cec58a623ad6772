#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform float _Intensity;
void main() {
    fragColor = vec4(_Intensity * texture(uTexture, vTexCoord).rgb, 1.0);
}
