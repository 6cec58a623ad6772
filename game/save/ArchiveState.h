#pragma once
// The live state the archive records, as the save manager sees it. The game
// state registers itself when it comes up and unregisters when it goes; the
// save manager writes the archive only while one is registered, since before
// the game scene runs there is nothing newer than the file to write.

struct Archive;

class ArchiveState {
public:
    virtual ~ArchiveState() = default;
    // Builds the live state from the record the save manager read; the state
    // keeps the record and shares its maps.
    virtual void buildFromArchive(Archive& archive) = 0;
    // Copies the live state into the record about to be written.
    virtual void save(Archive& archive) = 0;
    // The app is back from the background: counts the time it was away.
    virtual void setOfflineSecond() = 0;
};
