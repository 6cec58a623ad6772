#!/usr/bin/env bash
# The Android host's ad SDK side, run on the desktop JVM: the messages it sends
# must be the texts the desktop's simulated SDK sends and the members the
# game's receiver reads, and its rules (one reward per video, a close after
# every show, retries) must hold. The Android-only classes are not compiled.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
src="$root/android/app/src/main/java/org/scoopworks/factory"
for tool in javac java; do
  command -v "$tool" >/dev/null || { echo "needs a JDK ($tool): apt-get install default-jdk-headless"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

javac -Xlint:all -Werror -d "$work/classes" \
  "$src"/sdk/{AdMessages,AdRequest,AdSdkCore,AdLog,ConsentProvider,RewardedVideoProvider,Scheduler,MessageSink,NoAdsProvider,ProviderFactory}.java \
  "$src"/{EuRegion,AssetInstaller}.java \
  "$root/android/app/src/jvmTest/java/org/scoopworks/factory/HostCheck.java"
java -cp "$work/classes" org.scoopworks.factory.HostCheck >"$work/transcript"

reward='{"adType":2,"function":"receivedAdMsg","msgType":1,"reward":1}'
closed='{"adPlayStatus":0,"adType":2,"function":"receivedAdMsg","msgType":2}'
has='{"adType":2,"function":"receivedAdMsg","hasAd":1,"msgType":0}'
none='{"adType":2,"function":"receivedAdMsg","hasAd":0,"msgType":0}'
cat >"$work/expected" <<END
# a video asked for before the SDK started closes at once
game: $closed
# start, a load that fails, the retry that fills
provider: load
game: $none
scheduler: retry in 2000 ms
game: $none
scheduler: retry in 4000 ms
provider: load
game: $has
# a video watched to the end: reward, then close, then the next load
provider: show 0
game: $reward
game: $closed
provider: load
# a skipped video: only the close
game: $has
provider: show 3
game: $closed
provider: load
# a provider that throws: the video closes, the load counts as failed
game: $has
provider: show 0
game: $closed
provider: load
game: $none
scheduler: retry in 2000 ms
provider: load
game: $has
provider: show 0
game: $closed
provider: load
# a stale offer: nothing loaded, closed at once, unpaid
game: $closed
# a retry overtaken by a load that filled does nothing
game: $none
scheduler: retry in 2000 ms
game: $has
# banners and interstitials are answered, never shown; bad requests ignored
game: {"adType":0,"function":"receivedAdMsg","hasAd":0,"msgType":0}
game: {"adPlayStatus":0,"adType":1,"function":"receivedAdMsg","msgType":2}
# consent and the lifecycle reach the adapter once, or each of two
provider: consent
provider: pause
provider: resume
video: load
consent: consent
video: pause
consent: pause
video: resume
consent: resume
# stopped: nothing queued or answered goes anywhere, no retry
# without an ad SDK: no video, ever
game: $none
scheduler: retry in 2000 ms
game: $closed
consent: not asked
END
if ! diff -u "$work/expected" "$work/transcript"; then
  echo "the host's ad messages or rules changed (expected above, got below)"; exit 1
fi

# The desktop's simulated SDK writes its messages with nlohmann::json's dump:
# members in name order, no spaces. Every text sent here must be in that form.
sed -n 's/^game: //p' "$work/transcript" | python3 -c '
import json, sys
for line in sys.stdin:
    text = line.rstrip("\n")
    if json.dumps(json.loads(text), sort_keys=True, separators=(",", ":")) != text:
        sys.exit("not in the form the desktop SDK writes: " + text)
'

# And the game's receiver reads exactly these members.
game="$root/game/platform/SDKSupervisor.cpp"
grep -q '"receivedAdMsg"' "$game" || { echo "no receiver named receivedAdMsg in $game"; exit 1; }
for key in msgType adType hasAd reward adPlayStatus; do
  grep -q "member(msg, \"$key\")" "$game" ||
    { echo "the game's receiver ($game) no longer reads \"$key\""; exit 1; }
done
echo "android messages: ok"
