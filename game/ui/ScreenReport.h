#pragma once
// The main screen's part of --report: while the offline-earnings dialog is
// up and unpaid, "offlinePanel" holds the seconds it pays for and its three
// amounts (base, collect, video) as decimal strings.

// Adds the part to every later report; calling it again changes nothing.
void installScreenReport();
