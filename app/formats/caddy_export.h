// Writing the current drawing as a CADdy drawing (PIC): lines, arcs, circles, areas as edge
// chains, texts and symbol references; other kinds have no counterpart and are left out.
#pragma once

class QString;

namespace velmar {

class CCaddyFile;
class CDrawingWorkspace;
class CFilePath;

// Writes the file beside the target and puts it in place only when complete: 0 written; 1
// with the message "Fehler beim Schreiben des CADdy-Bildes !" and the old file unchanged.
int CaddyExportPic(const CFilePath& path, CDrawingWorkspace& workspace);
// The records of every element: 0, or 1 after a failed write (with the message). Leaves the
// element buffer empty and nothing selected.
int CaddyWriteDrawing(CCaddyFile& file, CDrawingWorkspace& workspace);
// The message of an export that could not be written.
QString CaddyWriteFailedText();

} // namespace velmar
