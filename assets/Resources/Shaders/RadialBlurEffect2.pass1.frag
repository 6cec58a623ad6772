#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 _MainTex_TexelSize;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D _BlurTex;
uniform float _LerpFactor;
void main() {
    fragColor = mix(texture(uTexture, vTexCoord), texture(_BlurTex, vTexCoord), _LerpFactor);
}
