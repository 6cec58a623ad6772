package org.scoopworks.factory.sdk;

/**
 * A show request from the game, {"adType":2,"adPlace":0}. Read with a small
 * strict reader instead of a JSON library so the same code runs, and is
 * checked, on a desktop JVM: the request is one flat object of whole numbers,
 * and anything else is refused rather than guessed at.
 */
public final class AdRequest {
    public final int adType;
    public final int adPlace;

    private AdRequest(int adType, int adPlace) {
        this.adType = adType;
        this.adPlace = adPlace;
    }

    /**
     * @return the request, or null when the text is not a JSON object whose
     *         "adType" is a whole number; a missing "adPlace" reads as 0, and
     *         members the game does not send are skipped
     */
    public static AdRequest parse(String json) {
        if (json == null) return null;
        Reader r = new Reader(json);
        Integer adType = null;
        int adPlace = 0;
        try {
            r.expect('{');
            if (!r.take('}')) {
                do {
                    String name = r.string();
                    r.expect(':');
                    Object value = r.value();
                    if (name.equals("adType")) {
                        if (!(value instanceof Integer)) return null;
                        adType = (Integer)value;
                    } else if (name.equals("adPlace")) {
                        if (!(value instanceof Integer)) return null;
                        adPlace = (Integer)value;
                    }
                } while (r.take(','));
                r.expect('}');
            }
            if (!r.atEnd()) return null;
        } catch (IllegalArgumentException e) {
            return null;
        }
        return adType == null ? null : new AdRequest(adType, adPlace);
    }

    /** Just enough JSON: strings, whole numbers, true/false/null; no nesting. */
    private static final class Reader {
        private final String text;
        private int pos;

        Reader(String text) { this.text = text; }

        void skipSpace() {
            while (pos < text.length() && " \t\r\n".indexOf(text.charAt(pos)) >= 0)
                ++pos;
        }

        boolean take(char c) {
            skipSpace();
            if (pos < text.length() && text.charAt(pos) == c) {
                ++pos;
                return true;
            }
            return false;
        }

        void expect(char c) {
            if (!take(c)) throw new IllegalArgumentException("expected " + c + " at " + pos);
        }

        boolean atEnd() {
            skipSpace();
            return pos == text.length();
        }

        String string() {
            expect('"');
            StringBuilder s = new StringBuilder();
            while (pos < text.length()) {
                char c = text.charAt(pos++);
                if (c == '"') return s.toString();
                if (c == '\\') {
                    if (pos >= text.length()) break;
                    char e = text.charAt(pos++);
                    if (e == 'u') {
                        if (pos + 4 > text.length()) break;
                        try {
                            s.append((char)Integer.parseInt(text.substring(pos, pos + 4), 16));
                        } catch (NumberFormatException ex) {
                            throw new IllegalArgumentException("bad escape at " + pos);
                        }
                        pos += 4;
                    } else {
                        int i = "\"\\/bfnrt".indexOf(e);
                        if (i < 0) throw new IllegalArgumentException("bad escape at " + pos);
                        s.append("\"\\/\b\f\n\r\t".charAt(i));
                    }
                } else if (c < 0x20) {
                    break;
                } else {
                    s.append(c);
                }
            }
            throw new IllegalArgumentException("unterminated string");
        }

        /** A whole number in int range as Integer; any other value as a non-Integer. */
        Object value() {
            skipSpace();
            if (pos >= text.length()) throw new IllegalArgumentException("missing value");
            char c = text.charAt(pos);
            if (c == '"') return string();
            for (String word : new String[] {"true", "false", "null"}) {
                if (text.startsWith(word, pos)) {
                    pos += word.length();
                    return word;
                }
            }
            int start = pos;
            if (c == '-') ++pos;
            while (pos < text.length() && Character.isDigit(text.charAt(pos)))
                ++pos;
            if (pos == start || (pos == start + 1 && c == '-'))
                throw new IllegalArgumentException("bad value at " + start);
            boolean whole = true;
            while (pos < text.length() && ".eE+-0123456789".indexOf(text.charAt(pos)) >= 0) {
                whole = false;
                ++pos;
            }
            String number = text.substring(start, pos);
            if (!whole) return number;
            try {
                return Integer.valueOf(number);
            } catch (NumberFormatException e) {
                return number;
            }
        }
    }
}
