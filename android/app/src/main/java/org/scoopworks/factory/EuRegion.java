package org.scoopworks.factory;

import java.util.Arrays;
import java.util.HashSet;
import java.util.Locale;
import java.util.Set;

/**
 * The host's answer to "isEU": "1" when the player must be asked for consent
 * first, "0" when not. The rule: a configured override ("0" or "1") wins;
 * otherwise the first country the device knows (SIM, then network, then the
 * locale's region) decides: one of the EU's member states, the other EEA
 * states or the United Kingdom, whose data protection law is the same, is
 * "1". A device that names no country is treated as "1": asking once too
 * often is better than not asking where it is the law.
 */
public final class EuRegion {
    private static final Set<String> CONSENT_COUNTRIES = new HashSet<>(Arrays.asList(
        // EU member states
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
        "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE",
        // the rest of the EEA, and the United Kingdom
        "IS", "LI", "NO", "GB"));

    private EuRegion() {}

    /**
     * @param override  "0" or "1" to force the answer; anything else (e.g. "") to decide
     * @param countries ISO 3166 alpha-2 codes in order of trust; null or empty ones are skipped
     */
    public static String answer(String override, String... countries) {
        if ("0".equals(override) || "1".equals(override)) return override;
        for (String c : countries) {
            if (c == null || c.trim().isEmpty()) continue;
            String code = c.trim().toUpperCase(Locale.ROOT);
            return CONSENT_COUNTRIES.contains(code) ? "1" : "0";
        }
        return "1";
    }
}
