/* Public C interface of the mtl10 DXF converter library (libmtl10.so).
 *
 * The library turns one DXF file into one KELVO drawing file (ASCII) and writes a conversion
 * report beside it. Every function declared here is exported by name; nothing else of the
 * converter is. There is one conversion at a time: the functions are not re-entrant.
 *
 * Call order: mtlDxfInit, any setters, mtlDxfToKlv. A further conversion needs a further
 * mtlDxfInit, which restores every setting to its default. Settings survive a conversion until
 * then. Names are file names in the current directory unless they carry a path; "\" and "/"
 * both separate folders, and a name is found in another letter case when it does not exist as
 * given.
 */
#ifndef MTL10_H
#define MTL10_H

#if defined(__GNUC__)
#define MTL10_API __attribute__((visibility("default")))
#else
#define MTL10_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results. mtlDxfToKlv answers 0 to 6; a setter answers 0, or 7 for a value it refuses. */
typedef enum mtlDxfResult {
    MTL_DXF_OK = 0,              /* converted without messages */
    MTL_DXF_WARNINGS = 1,        /* converted with warnings only */
    MTL_DXF_ERRORS = 2,          /* converted with errors */
    MTL_DXF_FATAL = 3,           /* stopped by a fatal error or a passed limit */
    MTL_DXF_CANCELLED = 4,       /* cancelled by the progress function */
    MTL_DXF_NOT_INITIALISED = 5, /* mtlDxfInit was not called before */
    MTL_DXF_NO_REPORT = 6,       /* the report file cannot be opened */
    MTL_DXF_REFUSED = 7          /* a setter's value is out of range (or a name is NULL) */
} mtlDxfResult;

/* Progress function: called with the percent (0..100) and the client word given at
 * registration. Answering 1 cancels the conversion; any other answer lets it go on. */
typedef int (*mtlProgressCallback)(int percent, int client);

/* Entity switches of mtlDxfEnableEntity. */
enum {
    MTL_DXF_INSERT = 1,
    MTL_DXF_POINT = 2,
    MTL_DXF_LINE = 3, /* also 3DLINE */
    MTL_DXF_TEXT = 4,
    MTL_DXF_DIMENSION = 5,
    MTL_DXF_CIRCLE = 6,
    MTL_DXF_ARC = 7,
    MTL_DXF_TRACE = 8,
    MTL_DXF_SOLID = 9,
    MTL_DXF_POLYLINE = 10,
    MTL_DXF_3DFACE = 11
};

/* Resets all run state and restores the defaults: every entity kind on, marker type 0, report
 * level 1, precision 0.01, at most 20 errors and 9999 warnings, block conversion mode 3, the
 * files "dxfprot.txt" (report), "dxfscr.dat" (scratch), "dxfcol.txt", "dxfline.txt", "config",
 * "dxffonts.txt", "dxfascii.txt" (translation), "dxflayer.txt" (layer list), the picture folder
 * "." and no progress function. Answers 0. */
MTL10_API mtlDxfResult mtlDxfInit(void);

/* Converts the DXF file into the drawing file klvName. dxfName is changed in place: the
 * extension of its file name is cut off (at the last "." after the last folder separator), and
 * the file opened is that base name with ".dxf", which must be a regular file. The drawing is
 * written beside the drawing file and put in its place once its header is written; an existing
 * drawing file is then renamed to the name with ".bak" (a name that ends in ".bak" keeps no
 * backup). A drawing, report, scratch or layer file that is the DXF file or another of them
 * refuses the call before any file is written. The report lists every message. Answers 0 to 6
 * (mtlDxfResult); a NULL name is a file that cannot be opened. */
MTL10_API mtlDxfResult mtlDxfToKlv(char* dxfName, const char* klvName);

/* Report level 1 (every element written is listed), 2, or 3 (repeated translation warnings
 * are written once). 7 outside 1..3. */
MTL10_API mtlDxfResult mtlDxfSetProtoLevel(int level);
/* Blocks: 3 expands every INSERT in place inside a container element; 2 writes every named
 * block into a picture file of its own in the picture folder and refers to it. 7 otherwise. */
MTL10_API mtlDxfResult mtlDxfSetBlockConversion(int mode);
/* The numbers of errors and warnings after which a conversion stops. Answers 0. */
MTL10_API mtlDxfResult mtlDxfSetMaxErrors(int maxErrors, int maxWarnings);
/* The progress function (NULL for none) and the client word handed back to it. Answers 0. */
MTL10_API mtlDxfResult mtlDxfRegisterProgressCB(mtlProgressCallback callback, int client);
/* The numbers of errors and warnings of the last conversion (a NULL address is skipped).
 * Answers 0. */
MTL10_API mtlDxfResult mtlDxfGetErrors(int* errors, int* warnings);
/* The folder of the picture files of block conversion mode 2. */
MTL10_API mtlDxfResult mtlDxfSetPictureDir(const char* directory);
/* The layer list written beside the report. */
MTL10_API mtlDxfResult mtlDxfSetLayerFileName(const char* name);
/* Switches an entity kind (MTL_DXF_INSERT .. MTL_DXF_3DFACE) on (non-zero) or off; a kind
 * switched off is read but not converted. 7 for another number. */
MTL10_API mtlDxfResult mtlDxfEnableEntity(int entity, int on);
/* Marker type of converted points, 0..8; 7 otherwise. */
MTL10_API mtlDxfResult mtlDxfSetMarkerType(int markerType);
/* Precision shown in the report's parameter table. Answers 0. */
MTL10_API mtlDxfResult mtlDxfSetPrecision(double precision);

/* File names; each answers 0, or 7 for NULL (the setting is kept). */
MTL10_API mtlDxfResult mtlDxfSetProtocolFileName(const char* name);
MTL10_API mtlDxfResult mtlDxfSetColorFileName(const char* name);
MTL10_API mtlDxfResult mtlDxfSetLineFileName(const char* name);
MTL10_API mtlDxfResult mtlDxfSetConfigFileName(const char* name);
MTL10_API mtlDxfResult mtlDxfSetFontFileName(const char* name);
MTL10_API mtlDxfResult mtlDxfSetAsciiFileName(const char* name);
MTL10_API mtlDxfResult mtlDxfSetScratchFileName(const char* name);

#ifdef __cplusplus
}
#endif

#endif /* MTL10_H */
