// Preloaded into a program (bench/glyph_census.sh), counts what FreeType is asked for as the
// program starts: each glyph loaded for its metrics alone and each glyph rasterised, with the
// face, the size, the horizontal offset Qt places it at (in 64ths of a pixel) and a hash of the
// bitmap made, one line each in the file BRINDALE_GLYPH_CENSUS names.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

FILE* census()
{
    static FILE* out = [] {
        const char* path = std::getenv("BRINDALE_GLYPH_CENSUS");
        FILE* f = std::fopen(path ? path : "/dev/null", "w");
        if (f)
            std::setvbuf(f, nullptr, _IOLBF, 0);
        return f;
    }();
    return out;
}

template <typename F> F real(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

// Qt hands the offset of a glyph within its pixel to FreeType as the transform's delta.
std::map<FT_Face, FT_Pos>& offsets()
{
    static std::map<FT_Face, FT_Pos> byFace;
    return byFace;
}

struct Load {
    FT_Face face = nullptr;
    FT_UInt glyph = 0;
    FT_Pos offset = 0;
};
// The outer load the next rasterisation is of; the autohinter's own loads (FT_LOAD_NO_SCALE)
// happen inside it.
Load last;
bool pending = false;

void report(const char* what, const Load& l, const char* rest)
{
    if (FILE* out = census())
        std::fprintf(out, "%s\t%s %s\t%ld\t%u\t%ld\t%s\n", what, l.face->family_name, l.face->style_name,
                     l.face->size ? static_cast<long>(l.face->size->metrics.x_ppem) : 0L, l.glyph,
                     static_cast<long>(l.offset), rest);
}

} // namespace

extern "C" {

void FT_Set_Transform(FT_Face face, FT_Matrix* matrix, FT_Vector* delta)
{
    static auto next = real<void (*)(FT_Face, FT_Matrix*, FT_Vector*)>("FT_Set_Transform");
    offsets()[face] = delta ? delta->x : 0;
    next(face, matrix, delta);
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags)
{
    static auto next = real<FT_Error (*)(FT_Face, FT_UInt, FT_Int32)>("FT_Load_Glyph");
    if (!(flags & FT_LOAD_NO_SCALE)) {
        if (pending)
            report("metrics", last, "-");
        last = {face, glyph, offsets()[face]};
        pending = true;
    }
    return next(face, glyph, flags);
}

FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode)
{
    static auto next = real<FT_Error (*)(FT_GlyphSlot, FT_Render_Mode)>("FT_Render_Glyph");
    const FT_Error error = next(slot, mode);
    unsigned long long hash = 1469598103934665603ULL;
    const FT_Bitmap& b = slot->bitmap;
    for (unsigned r = 0; r < b.rows; ++r)
        for (unsigned c = 0; c < b.width; ++c)
            hash = (hash ^ b.buffer[static_cast<long>(r) * b.pitch + c]) * 1099511628211ULL;
    char bitmap[64];
    std::snprintf(bitmap, sizeof bitmap, "%016llx/%ux%u", hash, b.width, b.rows);
    if (pending && slot->face == last.face)
        report("raster", last, bitmap);
    pending = false;
    return error;
}

} // extern "C"
