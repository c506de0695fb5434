/* Public C interface of the kelvo graphics engine library (libkelvo.so).
 *
 * Every function declared here is exported by name from the shared library with default
 * visibility; nothing else of the engine is. The interface uses C types only.
 */
#ifndef KELVO_H
#define KELVO_H

#if defined(__GNUC__)
#define KELVO_API __attribute__((visibility("default")))
#else
#define KELVO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A pair of doubles (x, y): map coordinates in metres or geographic coordinates in degrees
 * (longitude, latitude). Laid out like the engine's world point. */
typedef struct kelvo_dvector {
    double x;
    double y;
} kelvo_dvector;

/* Geodesy.
 *
 * Longitude and latitude are in degrees, east and north positive. In `flags`, bits 0..3 choose
 * the reference ellipsoid: 0 Bessel 1841, 1 International 1924, 2 Krassovsky 1940, 3 Australian
 * National 1966, 4 WGS 84. Bit 4 (value 16) makes the UTM functions use the caller's `zone`
 * instead of the zone of the longitude. An ellipsoid number above 4 computes nothing: the out
 * record becomes (0, 0) and the function answers 0 or NULL. */

/* UTM easting and northing (k0 = 0.9996, false easting 500000 m, northings negative south of
 * the equator) into *out. Answers 1, or 0 for a bad ellipsoid number or a NULL out. */
KELVO_API int Dvector_geo2utm(double longitude, double latitude, kelvo_dvector* out, int zone,
                              int flags);

/* Grid reference "ZZB CR E N": zone, latitude band, 100-km column and row letters and the
 * position inside the 100-km square in metres. The text is allocated with malloc and belongs to
 * the caller, who releases it with free(). NULL for a bad ellipsoid number or out of memory. */
KELVO_API char* Dchar_geo2utmstring(double longitude, double latitude, int zone, int flags);

/* UTM zone of the longitude: 1..60 for -180 <= longitude < 180 (180 gives 61). */
KELVO_API int Dint_utmzone(double longitude, double latitude);

/* Latitude band letter 'C'..'X' for latitudes from -80 to 80, '-' outside. */
KELVO_API char Dchar_utmband(double longitude, double latitude);

/* Plate carree on the sphere of the ellipsoid's semi-major axis, and its inverse. Both answer
 * out, or NULL for a bad ellipsoid number or a NULL out. */
KELVO_API kelvo_dvector* Dvector_geo2platt(double longitude, double latitude, kelvo_dvector* out,
                                           int flags);
KELVO_API kelvo_dvector* Dvector_platt2geo(double x, double y, kelvo_dvector* out, int flags);

/* Spherical Mercator on the sphere of the ellipsoid's semi-major axis, and its inverse. Both
 * answer out, or NULL for a bad ellipsoid number or a NULL out. */
KELVO_API kelvo_dvector* Dvector_geo2mercat(double longitude, double latitude, kelvo_dvector* out,
                                            int flags);
KELVO_API kelvo_dvector* Dvector_mercat2geo(double x, double y, kelvo_dvector* out, int flags);

#ifdef __cplusplus
}
#endif

#endif /* KELVO_H */
