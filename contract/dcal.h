/*
 * dcal.h - the host API contract between the Arvena plug-in and its host.
 *
 * The host exports one C function per entry of DCAL_FUNCTIONS below, by name. The plug-in binds
 * them at load time into a DcalFunctions table (one pointer per name) and calls the host only
 * through that table. Everything here is plain C: fixed-layout records, short strings with a
 * length byte, no ownership crossing the boundary.
 *
 * Units: lengths are drawing units (32 to the inch), angles radians, colours host colours
 * (palette index 1..255, or an RGB colour made by RGBtoDCADRGB: bit 24 set, red in bits 0..7,
 * green in bits 8..15, blue in bits 16..23).
 */
#ifndef ARVENA_CONTRACT_DCAL_H
#define ARVENA_CONTRACT_DCAL_H

#include <stdint.h>
#include <string.h>

#if defined(_WIN32) && !defined(_WIN64)
#define DCAL_CALL __stdcall
#else
#define DCAL_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Short strings: one length byte, then up to N bytes of UTF-8 text. ---- */
typedef struct {
  uint8_t len;
  char s[8];
} str8;
typedef struct {
  uint8_t len;
  char s[12];
} str12;
typedef struct {
  uint8_t len;
  char s[80];
} str80;
typedef struct {
  uint8_t len;
  char s[255];
} str255;

/* ---- Basic values ---- */
typedef struct {
  double x, y, z;
} Point;

/* An address in the drawing: entity, vertex, attribute, layer or symbol. Both zero is nil. */
typedef struct {
  int32_t page;
  int32_t ofs;
} lgl_addr;

typedef uint8_t dcal_bool; /* 0 false, anything else true */

/* ---- Entity types used by the plug-in ---- */
enum {
  entlin = 1,  /* line: lin.pt1, lin.pt2 */
  entarc = 4,  /* arc: arc.cent, rad, bang, eang (counter-clockwise from bang to eang) */
  entcrc = 5,  /* circle: arc.cent, rad */
  enttxt = 7,  /* text */
  entdim = 8,  /* linear dimension: dim.pt1, dim.pt2 */
  entbsp = 9,  /* spline through up to DCAL_MAX_SPLINE control points */
  entply = 14, /* polygon of up to DCAL_MAX_POLY points */
  entsym = 21, /* symbol instance */
  entslb = 23, /* slab: polygon with an offset (thickness) vector */
  entpln = 25  /* polyline: vertex chain with bulges, base and top elevation */
};

#define DCAL_MAX_SPLINE 20
#define DCAL_MAX_POLY 36

/* Text justification codes (txt.just). */
enum {
  just_left = 0,
  just_center = 1,
  just_right = 2,
  just_mid_left = 3,
  just_mid_center = 4,
  just_mid_right = 5
};

/* Scopes of mode_lyr: the layer current when the scan runs, every ordinary layer that is on,
 * every ordinary layer. */
enum { lyr_curr = 0, lyr_on = 1, lyr_all = 2 };

/* Knock-out field of an entity. */
enum { knock_none = 0, knock_box = 1, knock_entity = 2 };

/* TrueType text flags (txt.ttf_flags). */
enum { ttf_truetype = 1, ttf_bold = 2, ttf_italic = 4, ttf_underline = 8 };

typedef struct {
  Point pt1, pt2;
} ent_line;

typedef struct {
  Point cent;
  double rad, bang, eang;
  double base, hite;
} ent_arc;

typedef struct {
  Point pnt;      /* insertion point */
  double size;    /* text height */
  double ang;     /* baseline direction */
  double slant;   /* slant angle */
  double aspect;  /* width factor */
  int32_t weight; /* text line weight */
  uint8_t just;   /* justification code */
  uint8_t ttf_flags;
  uint8_t pad[2];
  str80 font; /* font name */
  str255 str; /* the text */
} ent_text;

typedef struct {
  Point pt1, pt2; /* measured points */
  Point txtpnt;   /* dimension text position */
} ent_dimension;

typedef struct {
  int32_t npnt;
  int32_t pad;
  Point pnt[DCAL_MAX_SPLINE];
} ent_spline;

typedef struct {
  int32_t npnt;
  int32_t pad;
  Point pnt[DCAL_MAX_POLY];
  Point offset; /* slabs only: the thickness vector */
} ent_polygon;

typedef struct {
  lgl_addr symaddr; /* the symbol definition */
  Point inspt;
  double xscale, yscale, ang;
  str80 name;
} ent_symbol;

typedef struct {
  lgl_addr frstvert, lastvert; /* vertex chain (nil when empty) */
  double base, hite;           /* base and top elevation */
  dcal_bool closed;
  uint8_t pad[7];
} ent_polyline;

typedef struct {
  int32_t enttype;
  int32_t pad0;
  lgl_addr addr;    /* nil while the entity is not in the drawing */
  lgl_addr lyr;     /* layer address */
  int32_t color;    /* host colour */
  int32_t ltype;    /* line type: 1 solid, 2 dashed, 3 dotted, ... */
  int32_t width;    /* line weight 1..9 (0 thinnest) */
  uint8_t knockout; /* knock_* */
  uint8_t pad1[3];
  double spacing; /* line-type spacing */
  union {
    ent_line lin;
    ent_arc arc;
    ent_text txt;
    ent_dimension dim;
    ent_spline bsp;
    ent_polygon ply;
    ent_symbol sym;
    ent_polyline pln;
  } u;
} entity;

/* ---- Polyline vertices ----
 * shape 0: straight side to the next point; shape 1: arc side given by bulge (tan of a quarter of
 * the swept angle, positive counter-clockwise). On a straight vertex the first 16 bits of the
 * bulge field (the first two bytes in memory) hold a marker word the host stores untouched.
 * hidden: the side that starts at this vertex is not drawn. */
typedef struct {
  lgl_addr addr, next, prev; /* own address; next and previous in the chain (nil at the ends) */
  Point pnt;
  Point nextpnt; /* point of the following vertex of its loop (chain's first after the last) */
  int32_t shape;
  dcal_bool hidden;
  uint8_t pad[3];
  double bulge;
  dcal_bool last; /* the chain's last vertex */
  uint8_t pad2[7];
} pvrec;

static inline uint16_t dcal_vert_marker(const pvrec* v) {
  uint16_t m;
  memcpy(&m, &v->bulge, sizeof m);
  return m;
}
static inline void dcal_vert_set_marker(pvrec* v, uint16_t m) {
  v->bulge = 0.0;
  memcpy(&v->bulge, &m, sizeof m);
}

/* ---- Attributes ---- */
enum {
  atr_int = 0,   /* int32 */
  atr_rl = 1,    /* double */
  atr_str = 2,   /* str80: 81 bytes */
  atr_dis = 3,   /* double, a distance */
  atr_ang = 4,   /* double, an angle */
  atr_pnt = 5,   /* Point */
  atr_str255 = 8 /* 256 bytes: length byte + 255, kept byte for byte */
};

typedef struct {
  lgl_addr addr;
  str12 name; /* at most 12 characters */
  uint8_t pad[3];
  int32_t atrtype;
  int32_t pad2;
  union {
    int32_t int_val;
    double rl_val;
    double dis_val;
    double ang_val;
    Point pnt_val;
    str80 str_val;
    uint8_t long_val[256];
  } v;
} attrib;

/* The host solid fill: an attribute named "DC_FILL" of kind 8 whose value holds this record. */
typedef struct {
  uint8_t len;     /* 255, as for every kind-8 value */
  uint8_t magic;   /* 'F' */
  uint8_t outline; /* draw the outline too */
  uint8_t opacity; /* 0..255 */
  int32_t color;   /* host colour */
} dcal_fill;

/* ---- Layers ---- */
typedef struct {
  lgl_addr addr;
  str255 name; /* long name */
  dcal_bool on;
  dcal_bool locked; /* unusable for drawing */
  uint8_t pad[2];
  int32_t lyrkind; /* -1 ordinary; other values mark reference layers the host keeps */
  int32_t color;
  int32_t pad2;
  Point refpnt;          /* reference point */
  double spacex, spacey; /* snapping spacing pair */
  double ang;            /* layer angle (drawing direction for ortho and snaps) */
} layer;

/* ---- Scan mode: filled and read by the mode_* and ent_* scan functions only. ---- */
typedef struct {
  uint8_t data[256];
} mode_type;

/* ---- The host's saved variables (PGSavevar returns the live record). ---- */
typedef struct {
  int32_t scaletype;  /* 0..2 feet, 3 metres, 4..5 inches, 6 cm, 7 mm, 8..10 metre-based */
  int32_t angstyl;    /* 0 degrees-minutes-seconds, 1 degrees, 2 bearings, 3 decimal degrees, 4
                         radians, 5 grads */
  dcal_bool fraction; /* inch fractions follow a blank ("6 1/2", ready to stack), else a hyphen */
  dcal_bool txtscale; /* text sizes follow the plot scale */
  dcal_bool ortho;    /* orthogonal mode */
  dcal_bool copyflag; /* the copy and report menus' toggle (copy/select with attributes) */
  int32_t scaleindex; /* current plot scale, index for scale_get */
  int32_t pickaper;   /* pick aperture in pixels */
  int32_t pickradius; /* nearest-entity search radius in pixels */
  int32_t copysel;    /* last copy selection mode */
  int32_t dimdecpl;   /* decimal places for metric distances */
  double wallwidth;   /* current wall width */
  double txtsize;     /* current text size */
  double txtaspect, txtslant;
  int32_t color;       /* current colour */
  dcal_bool lyrsearch; /* picks search every layer that is on (else the current layer only) */
  uint8_t pad[3];
  Point copydisp; /* last copy displacement */
  str80 font;     /* current font */
  str255 sympath; /* symbol folder */
} savevar;

/* ---- Input requests ----
 * Every request writes a non-zero want code into *retval; the plug-in returns it from Main. The
 * next call of Main (action 2) brings the answer: the value in the variable named by the request,
 * and in the dcal_input record whether a key ended the request. */
typedef struct {
  int32_t key;         /* key code when a key ended the request, else 0 */
  dcal_bool gotkey;    /* a key ended the request */
  dcal_bool cancelled; /* polyline input: cancelled */
  uint8_t pad[2];
  Point pnt;  /* point answered */
  Point curs; /* cursor position when the answer came */
} dcal_input;

/* Key codes of the function keys as the host sends them. */
#define DCAL_KEY_F1 315
#define DCAL_KEY_S1 340
#define DCAL_KEY_ESC 27

/* ---- Host folders for getpath ---- */
enum {
  path_macro = 4,
  path_symbols = 5,
  path_support = 6,
  path_temp = 10,
  path_drawings = 14,
  path_program = 30,
  path_excel = 55
};

/*
 * The host functions: X(return type, name, parameter list). Names are as the host exports them.
 */
#define DCAL_FUNCTIONS(X)                                                                          \
  /* memory */                                                                                     \
  X(void, SetLocalSize, (int32_t size))                                                            \
  /* menus and prompt lines */                                                                     \
  X(void, Lblsinit, (void))                                                                        \
  X(void, Lblset, (int32_t key, const str255* text))                                               \
  X(void, Lblsett, (int32_t key, const str255* text, dcal_bool on))                                \
  X(void, LblMsg, (int32_t key, const str255* hint))                                               \
  X(void, lblson, (int32_t flag))                                                                  \
  X(void, wrtlvl, (const str255* title))                                                           \
  X(void, wrtmsg, (const str255* text))                                                            \
  X(void, wrterr, (const str255* text, dcal_bool flag))                                            \
  X(int32_t, FnKeyConv, (int32_t key))                                                             \
  X(void, MessageBeep, (int32_t kind))                                                             \
  /* input requests */                                                                             \
  X(void, getpointp, (dcal_input * res, int32_t * retval))                                         \
  X(void, getint, (int32_t * value, dcal_input * res, int32_t * retval))                           \
  X(void, getang, (double* value, dcal_input* res, int32_t* retval))                               \
  X(void, getclr, (int32_t * value, dcal_input * res, int32_t * retval))                           \
  X(void, callDGetDis, (double* value, dcal_input* res, int32_t* retval))                          \
  X(void, callDGetReal, (double* value, int32_t kind, dcal_input* res, int32_t* retval))           \
  X(void, callGetang, (int32_t kind, double* value, dcal_input* res, int32_t* retval))             \
  X(void, callDGetstr255, (str255 * value, int32_t maxlen, dcal_input * res, int32_t * retval))    \
  X(void, callGetPlin,                                                                             \
    (int32_t kind, int32_t a1, int32_t a2, int32_t a3, uint8_t o1, uint8_t o2, lgl_addr * frst,    \
     lgl_addr * last, uint8_t o3, uint8_t o4, int32_t a4, dcal_input * res, int32_t * retval))     \
  X(void, callGlobalesc, (int32_t key, dcal_input * res, int32_t * retval))                        \
  X(void, menuTangents, (dcal_input * res, int32_t * retval))                                      \
  X(int32_t, GetColorIndex, (int32_t start))                                                       \
  /* feedback while a request waits */                                                             \
  X(void, setrefpnt, (const Point* p))                                                             \
  X(void, rubln_on, (const Point* from))                                                           \
  X(void, rubln_off, (void))                                                                       \
  X(void, rubbx_on, (const Point* corner))                                                         \
  X(void, rubbx_off, (void))                                                                       \
  X(void, drag2Pt, (const Point* a, const Point* b, int32_t color))                                \
  X(void, dragPly, (int32_t npnt, const Point* pnts, const Point* ref, int32_t color))             \
  X(void, dragModeMove, (const mode_type* mode, const Point* ref))                                 \
  X(void, dragModeRot, (const mode_type* mode, const Point* centre))                               \
  X(void, dragBoxMov, (const Point* c1, const Point* c2, const Point* ref))                        \
  X(void, mark_pnt, (const Point* p, int32_t pixels, int32_t color))                               \
  X(void, mark_clear, (void))                                                                      \
  /* entities */                                                                                   \
  X(void, ent_init, (entity * e, int32_t enttype))                                                 \
  X(dcal_bool, ent_get, (entity * e, lgl_addr addr))                                               \
  X(dcal_bool, ent_add, (entity * e))                                                              \
  X(dcal_bool, ent_update, (entity * e))                                                           \
  X(dcal_bool, ent_del, (entity * e))                                                              \
  X(void, ent_draw, (entity * e, int32_t mode))                                                    \
  X(void, ent_draw_dl, (entity * e, int32_t mode, dcal_bool temporary))                            \
  X(dcal_bool, ent_copy, (entity * src, entity * dst, dcal_bool tocurrlyr, dcal_bool withatrs))    \
  X(void, ent_move, (entity * e, double dx, double dy, double dz))                                 \
  X(void, ent_rotate, (entity * e, const Point* centre, double ang))                               \
  X(void, ent_extent, (entity * e, Point * lowleft, Point * upright))                              \
  X(void, ent_relink, (entity * e, lgl_addr group))                                                \
  X(void, ent_setunused, (entity * e, dcal_bool unused))                                           \
  X(void, stopgroup, (void))                                                                       \
  X(void, hi_lite, (dcal_bool on, entity * e, dcal_bool draw, dcal_bool toset))                    \
  X(void, unhilite_all, (dcal_bool a, dcal_bool b, dcal_bool c))                                   \
  X(void, ssClear, (int32_t set))                                                                  \
  X(void, ssAdd, (int32_t set, entity * e))                                                        \
  X(void, setnil, (lgl_addr * addr))                                                               \
  X(dcal_bool, isnil, (lgl_addr addr))                                                             \
  X(dcal_bool, addr_equal, (lgl_addr a, lgl_addr b))                                               \
  /* polyline vertices */                                                                          \
  X(void, polyvert_init, (pvrec * v))                                                              \
  X(dcal_bool, polyvert_get, (pvrec * v, lgl_addr addr, lgl_addr frst))                            \
  X(dcal_bool, polyvert_add, (pvrec * v, lgl_addr * frst, lgl_addr * last))                        \
  X(dcal_bool, polyvert_ins, (pvrec * v, lgl_addr after, lgl_addr * frst, lgl_addr * last))        \
  X(dcal_bool, polyvert_update, (pvrec * v))                                                       \
  X(dcal_bool, polyvert_del, (lgl_addr addr, lgl_addr * frst, lgl_addr * last))                    \
  /* attributes */                                                                                 \
  X(void, atr_init, (attrib * a, int32_t atrtype))                                                 \
  X(dcal_bool, atr_add2ent, (entity * e, attrib * a))                                              \
  X(dcal_bool, atr_add2sys, (attrib * a))                                                          \
  X(dcal_bool, atr_add2lyr, (lgl_addr lyr, attrib * a))                                            \
  X(dcal_bool, atr_entfind, (entity * e, const str12* name, attrib* a))                            \
  X(dcal_bool, atr_sysfind, (const str12* name, attrib* a))                                        \
  X(dcal_bool, atr_lyrfind, (lgl_addr lyr, const str12* name, attrib* a))                          \
  X(dcal_bool, atr_update, (attrib * a))                                                           \
  X(dcal_bool, atr_get, (attrib * a, lgl_addr addr))                                               \
  X(dcal_bool, atr_delent, (entity * e, attrib * a))                                               \
  X(dcal_bool, atr_delsys, (attrib * a))                                                           \
  X(lgl_addr, atr_sysfirst, (void))                                                                \
  X(lgl_addr, atr_lyrfirst, (lgl_addr lyr))                                                        \
  X(lgl_addr, atr_entfirst, (entity * e))                                                          \
  X(lgl_addr, atr_next, (attrib * a))                                                              \
  X(void, InitSolidFillAttribute, (attrib * a, int32_t color, dcal_bool outline, int32_t opacity)) \
  /* scans */                                                                                      \
  X(void, mode_init, (mode_type * m))                                                              \
  X(void, mode_init1, (mode_type * m))                                                             \
  X(void, mode_lyr, (mode_type * m, int32_t scope))                                                \
  X(void, mode_1lyr, (mode_type * m, lgl_addr lyr))                                                \
  X(void, mode_enttype, (mode_type * m, int32_t enttype))                                          \
  X(void, mode_atr, (mode_type * m, const str12* name))                                            \
  X(void, mode_box, (mode_type * m, const Point* c1, const Point* c2))                             \
  X(void, mode_group, (mode_type * m, entity * e))                                                 \
  X(void, mode_ss, (mode_type * m, int32_t set))                                                   \
  X(void, mode_ignore, (mode_type * m, dcal_bool ignore))                                          \
  X(lgl_addr, ent_first, (mode_type * m))                                                          \
  X(lgl_addr, ent_next, (lgl_addr addr, mode_type * m))                                            \
  X(dcal_bool, ent_near, (entity * e, double x, double y, mode_type* m, dcal_bool unused))         \
  /* layers */                                                                                     \
  X(lgl_addr, getlyrcurr, (void))                                                                  \
  X(dcal_bool, lyr_get, (lgl_addr addr, layer * l))                                                \
  X(dcal_bool, lyr_put, (layer * l))                                                               \
  X(lgl_addr, lyr_first, (void))                                                                   \
  X(lgl_addr, lyr_next, (lgl_addr addr))                                                           \
  X(dcal_bool, lyr_find, (const str255* name, lgl_addr* addr))                                     \
  X(dcal_bool, lyr_create, (const str255* name, lgl_addr* addr))                                   \
  X(void, lyr_set, (lgl_addr addr))                                                                \
  X(dcal_bool, lyr_ison, (lgl_addr addr))                                                          \
  X(void, lyr_seton, (lgl_addr addr, dcal_bool on, dcal_bool redraw))                              \
  X(lgl_addr, lyr_init, (void))                                                                    \
  X(void, lyr_clear, (lgl_addr addr))                                                              \
  X(void, lyr_term, (lgl_addr addr))                                                               \
  X(void, getLongLayerName, (lgl_addr addr, str255 * name))                                        \
  /* geometry */                                                                                   \
  /* Chain measures from vertex frst to vertex last: the area is signed (positive counter-   */    \
  /* clockwise) with voids subtracted; the perimeter counts every side, hidden ones too.       */  \
  X(double, pline_area, (lgl_addr frst, lgl_addr last))                                            \
  X(double, pline_perim, (lgl_addr frst, lgl_addr last))                                           \
  X(void, pline_centroid,                                                                          \
    (lgl_addr frst, lgl_addr last, dcal_bool withvoids, dcal_bool filled, Point * centroid,        \
     double* area, Point* second))                                                                 \
  X(void, bulge_to_arc,                                                                            \
    (const Point* p1, const Point* p2, double bulge, Point* cent, double* rad, double* bang,       \
     double* eang, dcal_bool* ccw))                                                                \
  X(double, arc_to_bulge,                                                                          \
    (const Point* cent, double rad, double bang, double eang, dcal_bool ccw))                      \
  X(int32_t, intr_linlin,                                                                          \
    (const Point* a1, const Point* a2, const Point* b1, const Point* b2, Point* ip,                \
     dcal_bool within))                                                                            \
  X(int32_t, intr_lincrc,                                                                          \
    (const Point* a1, const Point* a2, const Point* cent, double rad, Point* ip1, Point* ip2))     \
  X(int32_t, intr_crccrc,                                                                          \
    (const Point* c1, double r1, const Point* c2, double r2, Point* ip1, Point* ip2))              \
  X(int32_t, intr_linarc,                                                                          \
    (const Point* a1, const Point* a2, const Point* cent, double rad, double bang, double eang,    \
     Point* ip1, Point* ip2, dcal_bool within))                                                    \
  X(double, dis_from_line, (const Point* a, const Point* b, const Point* p))                       \
  X(double, dis_from_seg, (const Point* a, const Point* b, const Point* p))                        \
  X(double, dis_from_arc,                                                                          \
    (const Point* cent, double rad, double bang, double eang, const Point* p))                     \
  X(double, distance, (const Point* a, const Point* b))                                            \
  X(double, angle, (const Point* a, const Point* b))                                               \
  X(double, angnormalize, (double ang))                                                            \
  X(int32_t, between, (const Point* a, const Point* b, const Point* p))                            \
  X(void, project, (const Point* a, const Point* b, const Point* p, Point* foot))                  \
  X(void, cylind_cart, (double r, double ang, double z, Point* p))                                 \
  X(void, addpnt, (const Point* a, const Point* b, Point* sum))                                    \
  X(void, subpnt, (const Point* a, const Point* b, Point* diff))                                   \
  X(void, meanpnt, (const Point* a, const Point* b, Point* mean))                                  \
  X(void, setrotrel, (double m[16], double ang, const Point* centre))                              \
  X(void, setrotate, (double m[16], double ang))                                                   \
  X(void, xformpt, (const Point* p, const double m[16], Point* out))                               \
  X(void, txtbox, (entity * e, Point * corners4))                                                  \
  X(double, pixsize, (void))                                                                       \
  /* conversions */                                                                                \
  X(void, cvdisst, (double dis, str255* text))                                                     \
  X(void, tostr, (double dis, str255* text, dcal_bool showunits))                                  \
  X(dcal_bool, todis, (const str255* text, double* dis))                                           \
  X(void, cvangst, (double ang, str255* text))                                                     \
  X(void, ang2str, (double ang, str255* text))                                                     \
  X(dcal_bool, Str2Ang, (const str255* text, int32_t flags, double* ang))                          \
  X(double, scale_get, (int32_t index))                                                            \
  X(void, strinc, (str255 * text))                                                                 \
  /* colours */                                                                                    \
  X(void, ClrGetName, (int32_t color, str255 * name))                                              \
  X(int32_t, RGBtoDCADRGB, (uint8_t r, uint8_t g, uint8_t b))                                      \
  X(uint32_t, DCADRGBtoRGB, (int32_t color))                                                       \
  X(int32_t, getNearestColorPalleteIndex, (uint8_t r, uint8_t g, uint8_t b))                       \
  /* host state */                                                                                 \
  X(savevar*, PGSavevar, (void))                                                                   \
  X(void, getpath, (int32_t kind, str255 * path))                                                  \
  X(void, dwgname, (str255 * name))                                                                \
  X(void, view_getcurr, (Point * centre))                                                          \
  X(double, zbase, (void))                                                                         \
  X(double, zhite, (void))                                                                         \
  X(void, host_version, (int32_t * major, int32_t * minor, int32_t * release, int32_t * build))    \
  X(double, host_clock, (void))                                                                    \
  /* undo */                                                                                       \
  X(void, UndoStartTransaction, (void))                                                            \
  X(void, UndoEndTransaction, (void))                                                              \
  /* symbols */                                                                                    \
  X(dcal_bool, sym_read, (const str255* path, lgl_addr* symaddr))                                  \
  X(dcal_bool, sym_insert,                                                                         \
    (lgl_addr symaddr, const Point* at, double scale, double ang, entity* instance))

/* The table the plug-in binds: one pointer per host function, named as the function. */
#define DCAL_SLOT(ret, name, params) ret(DCAL_CALL* name) params;
typedef struct DcalFunctions {
  DCAL_FUNCTIONS(DCAL_SLOT)
} DcalFunctions;
#undef DCAL_SLOT

#ifdef __cplusplus
}
#endif

#endif
