// builtins/codec_builtins.cpp — the builtins over the byte codecs: Base64,
// LZ77 and the byte-text form of byte strings, plus `bytes` and `chr`.
// Each reads its argument as text or bytes (without copying it when it already
// has that form) and returns a new Value holding the codec's result; the codecs
// raise their own errors.
#include <string>

#include "builtins/arg_view.h"
#include "builtins/registry.h"
#include "codec/base64.h"
#include "codec/byte_text.h"
#include "codec/lz77.h"
#include "value/convert.h"

namespace {

// The text of arg0 run through a codec, as a new "string".
template <std::string (*codec)(std::string_view)>
Value codec_builtin(VariableTable& table) {
    std::string holder;
    return make_string(codec(arg_text_view(table, 0, holder)));
}

// A "bytes" argument comes back as an identical copy; anything else becomes an
// empty byte string, its other slots as the conversion leaves them.
Value bytes_builtin(VariableTable& table) { return convert_value(arg(table, 0), Tag::Bytes); }

Value encodebytes_builtin(VariableTable& table) { return make_string(encode_byte_text(arg_bytes_view(table, 0))); }

Value decodebytes_builtin(VariableTable& table) {
    std::string holder;
    return make_bytes(decode_byte_text(arg_text_view(table, 0, holder)));
}

// One byte: the low 8 bits of the argument read as an integer.
Value chr_builtin(const Value& value) {
    return make_byte_string(static_cast<unsigned char>(integer_of(value) & 0xff));
}

const BuiltinEntry entries[] = {
    {"_base64encode", codec_builtin<base64_encode>},
    {"_base64decode", codec_builtin<base64_decode>},
    {"_lz77compress", codec_builtin<lz77_compress>},
    {"_lz77decompress", codec_builtin<lz77_decompress>},
    {"bytes", bytes_builtin},
    {"encodebytes", encodebytes_builtin},
    {"decodebytes", decodebytes_builtin},
    of_first_argument<chr_builtin>("chr"),
};

}  // namespace

std::span<const BuiltinEntry> codec_builtins() { return entries; }
