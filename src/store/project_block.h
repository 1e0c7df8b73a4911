#pragma once
// The editor's block of a project file: network, options, the streams with their
// services, the grid's row order and selection, the channel lists, the logical-channel
// variant and the NIT container, between a start and an end marker.
#include "nit/nit_table.h"
#include "project/nit_project.h"

namespace quillon {

class TStream;

// The file version a project needs: 2 for cable and DVB-T projects (what every earlier
// program reads), 3 once a stream uses another delivery system of its network (DVB-T2),
// which earlier programs refuse by its version instead of misreading it.
int ProjectFileVersionFor(const TNitProject& project);

// Writes the block of `project`, with `nit` as its NIT container, in the form of
// ProjectFileVersionFor(project).
void WriteProjectBlock(TStream& stream, const TNitProject& project, const TNIT& nit);

// What a block holds.
struct TStoredProject {
  TNitProject Project;
  TRPageInfoArr NitPages;  // the stored NIT container
};

// Reads a block of file version `fileVer` (1, 2 or 3) written by a program of project
// file version `prgVer`. `current` is the variant of the project the block replaces: the
// stored variant bytes act as radio buttons over it. Throws StreamError (or QuillonError)
// on a damaged block.
TStoredProject ReadProjectBlock(TStream& stream, int fileVer, int prgVer, TLcnVariant current);

}  // namespace quillon
