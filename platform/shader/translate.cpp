// Assembled vs.1.x tokens (tokens.h) -> GLSL 1.20 vertex shader.
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/internal/vs_translate.h"
#include "platform/shader/tokens.h"

namespace platform {
namespace {

using vsh::Op;
using vsh::RegType;

// Indexed by component number, 0 for x to 3 for w. Source uses it for two-bit swizzle fields and
// Emit for write-mask bits, since both count components in the same order.
const char kComp[] = "xyzw";

// Gives text that GLSL reads back as a float. %.9g prints 1.0f as "1", so ".0" is appended to make
// it "1.0", while 0.1f gives "0.100000001" and 1e10f gives "1e+10", which already carry a point or
// an exponent and stay as they are.
std::string FloatLiteral(float f) {
    // Nine significant digits give back the same float. GLSL 1.20 has no
    // literals for infinities or NaN: they become the largest float and 0.
    if (f != f) return "0.0";
    // Catches infinity, and also rounds finite values above 3.4e38 up to the largest float.
    if (f > 3.4e38f) return "3.402823466e38";
    if (f < -3.4e38f) return "-3.402823466e38";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// One decoded instruction. The operands pointer refers into the caller's token array, not to a
// copy, so that array has to stay alive and unchanged while Run works.
struct Instr {
    Op op;
    const DWORD* operands;
    uint32_t count;
};

// Translates one shader in one pass of Run. Emit appends GLSL statements to body_ while
// CheckRegister notes which registers and outputs are used; Run then writes the declarations those
// notes call for, followed by the body and the copies to the gl_ outputs. The notes and body_ are
// never reset, so each shader needs a fresh object.
class Translator {
public:
    bool Run(const DWORD* tokens, size_t count, std::string* glsl);
    const std::string& error() const { return error_; }

private:
    // Returns false so that a check can record its message and leave the function in one
    // statement.
    bool Fail(const std::string& m) {
        error_ = m;
        return false;
    }
    bool CheckRegister(DWORD word, bool destination);
    std::string Source(DWORD word, int rowOffset) const;
    std::string DestName(DWORD word) const;
    bool Emit(const Instr& in);

    // Statements of main, held apart because the declarations that must precede them are known
    // only after the last instruction has been emitted.
    std::ostringstream body_;
    std::string error_;
    // Register numbers seen so far. A set keeps each number once and in ascending order, so no
    // register is declared twice and the output order does not depend on the order of use.
    std::set<uint32_t> inputs_, temps_, texcoords_;
    // A row holds meaningful values only where defined_ is true for the same index; the other rows
    // are left uninitialised.
    float defs_[vsh::kConstCount][4];
    bool defined_[vsh::kConstCount] = {};
    // Must be final before the first Emit, because Source picks between the arrays "k" and "c" by
    // it.
    bool anyDef_ = false;
    bool relative_ = false;
    bool usesAddress_ = false;
    bool writesFog_ = false, writesPts_ = false, writesD1_ = false;
};

// Register count for the type of a matrix operand. Emit asks only after CheckRegister has accepted
// the operand as a source, which leaves temporaries, inputs and constants, so the default case
// stands for constants.
uint32_t LimitOf(RegType type) {
    switch (type) {
        case RegType::kTemp: return vsh::kTempCount;
        case RegType::kInput: return vsh::kInputCount;
        default: return vsh::kConstCount;
    }
}

// Validates one operand and records its use for the declarations. Emit has to call it before
// Source or DestName, which do no checks of their own: Source indexes defined_ directly, and a
// name that was not recorded here would appear in the body without a declaration.
bool Translator::CheckRegister(DWORD word, bool destination) {
    if (!(word & vsh::kRegisterBit)) return Fail("operand is not a register token");
    uint32_t index = vsh::RegIndexOf(word);
    switch (vsh::RegTypeOf(word)) {
        case RegType::kTemp:
            if (index >= static_cast<uint32_t>(vsh::kTempCount)) return Fail("temporary register out of range");
            temps_.insert(index);
            return true;
        case RegType::kInput:
            if (destination) return Fail("input register written");
            if (index >= static_cast<uint32_t>(vsh::kInputCount)) return Fail("input register out of range");
            inputs_.insert(index);
            return true;
        case RegType::kConst:
            if (destination) return Fail("constant register written");
            if (index >= static_cast<uint32_t>(vsh::kConstCount)) return Fail("constant register out of range");
            // Makes Run declare a0 even when the shader never writes it, and the array k when
            // there are defs too.
            if (word & vsh::kRelativeBit) relative_ = true;
            return true;
        case RegType::kAddress:
            if (!destination || index != 0) return Fail("bad use of the address register");
            usesAddress_ = true;
            return true;
        case RegType::kRastOut:
            if (!destination || index > 2) return Fail("bad rasteriser output register");
            if (index == 1) writesFog_ = true;
            if (index == 2) writesPts_ = true;
            return true;
        case RegType::kAttrOut:
            if (!destination || index > 1) return Fail("bad colour output register");
            if (index == 1) writesD1_ = true;
            return true;
        case RegType::kTexCoord:
            if (!destination || index >= static_cast<uint32_t>(vsh::kTexCoordCount))
                return Fail("bad texture coordinate output register");
            texcoords_.insert(index);
            return true;
    }
    return Fail("unknown register type");
}

std::string Translator::DestName(DWORD word) const {
    uint32_t index = vsh::RegIndexOf(word);
    switch (vsh::RegTypeOf(word)) {
        case RegType::kTemp: return "r" + std::to_string(index);
        case RegType::kRastOut: return index == 0 ? "oPos" : index == 1 ? "oFog" : "oPts";
        case RegType::kAttrOut: return "oD" + std::to_string(index);
        case RegType::kTexCoord: return "oT" + std::to_string(index);
        default: return "a0";
    }
}

// A source operand as a vec4 expression; rowOffset selects the following
// registers for the matrix macros.
std::string Translator::Source(DWORD word, int rowOffset) const {
    // The offset is added before the name is chosen, so each matrix row is resolved separately:
    // with c4 set by a def and c5 not, rows 0 and 1 become "d4" and "c[5]".
    uint32_t index = vsh::RegIndexOf(word) + static_cast<uint32_t>(rowOffset);
    std::string name;
    switch (vsh::RegTypeOf(word)) {
        case RegType::kTemp: name = "r" + std::to_string(index); break;
        case RegType::kInput: name = "v" + std::to_string(index); break;
        default:
            // The index is known only when the shader runs, so a def can't be picked here by name;
            // the array k, which merges c with the defs, is read instead. The clamp goes through
            // float because GLSL 1.20 has no integer clamp. With a0 at 100 and index 5, the sum
            // 105 reads element 95.
            if (word & vsh::kRelativeBit) {
                // Out-of-range relative reads are clamped to the register file.
                name = std::string(anyDef_ ? "k" : "c") + "[int(clamp(float(a0 + " + std::to_string(index) +
                       "), 0.0, 95.0))]";
            } else if (defined_[index]) {
                name = "d" + std::to_string(index);
            } else {
                name = "c[" + std::to_string(index) + "]";
            }
            break;
    }
    // The lowest two bits choose the source of x. For example 0x1B yields 3, 2, 1, 0 and so
    // ".wzyx", and 0x00 yields ".xxxx". The identity 0xE4 adds no suffix.
    uint32_t swizzle = vsh::SwizzleOf(word);
    if (swizzle != vsh::kIdentitySwizzle) {
        name += '.';
        for (int i = 0; i < 4; ++i) name += kComp[(swizzle >> (2 * i)) & 3];
    }
    // The parentheses keep the sign with its operand: subtracting a negated r1 gives "r0 - (-r1)",
    // and a selector added later, as in "(-r1).w", applies to the negated value.
    if (word & vsh::kNegateBit) name = "(-" + name + ")";
    return name;
}

// Works in three steps: find the operand shape for the opcode, check and record the operands, then
// build a vec4 expression e and assign it under the write mask. Since e is evaluated whole before
// the assignment, an instruction may read the register it writes.
bool Translator::Emit(const Instr& in) {
    const DWORD* o = in.operands;
    auto need = [&](uint32_t n) { return in.count == n ? true : Fail("wrong operand count"); };

    if (in.op == Op::kNop) return need(0);
    if (in.op == Op::kDef) return true;  // collected beforehand

    // rows stays 0 except for the matrix macros, where it is the number of consecutive registers
    // read from the second source on.
    int sources = 0, rows = 0;
    switch (in.op) {
        case Op::kMov: case Op::kRcp: case Op::kRsq: case Op::kExp: case Op::kLog:
        case Op::kExpp: case Op::kLogp: case Op::kLit: case Op::kFrc:
            sources = 1;
            break;
        case Op::kMad: sources = 3; break;
        case Op::kM4x4: case Op::kM3x4: sources = 2; rows = 4; break;
        case Op::kM4x3: case Op::kM3x3: sources = 2; rows = 3; break;
        case Op::kM3x2: sources = 2; rows = 2; break;
        case Op::kAdd: case Op::kSub: case Op::kMul: case Op::kDp3: case Op::kDp4: case Op::kMin:
        case Op::kMax: case Op::kSlt: case Op::kSge: case Op::kDst:
            sources = 2;
            break;
        default:
            return Fail("unknown opcode " + std::to_string(static_cast<uint32_t>(in.op)));
    }
    // Has to precede any access to o: it proves that o[0] to o[sources] belong to this
    // instruction.
    if (!need(1 + static_cast<uint32_t>(sources))) return false;
    if (!CheckRegister(o[0], true)) return false;
    for (int i = 1; i <= sources; ++i) {
        if (!CheckRegister(o[i], false)) return false;
        // A four-row macro may start at c92, since 92 + 4 = 96, but not at c93.
        if (rows > 0 && i == 2 && vsh::RegIndexOf(o[2]) + static_cast<uint32_t>(rows) > LimitOf(vsh::RegTypeOf(o[2])))
            return Fail("matrix rows run past the last register");
        if (rows > 0 && i == 2) {
            // CheckRegister saw only the first row. The others are recorded here so that they get
            // declared: m4x4 with r4 also adds r5, r6 and r7.
            for (int r = 1; r < rows; ++r) {
                uint32_t idx = vsh::RegIndexOf(o[2]) + static_cast<uint32_t>(r);
                if (vsh::RegTypeOf(o[2]) == RegType::kTemp) temps_.insert(idx);
                if (vsh::RegTypeOf(o[2]) == RegType::kInput) inputs_.insert(idx);
            }
        }
    }
    uint32_t mask = vsh::MaskOf(o[0]);
    if (mask == 0) return Fail("empty write mask");

    std::string s0 = sources > 0 ? Source(o[1], 0) : "", s1 = sources > 1 ? Source(o[2], 0) : "",
                s2 = sources > 2 ? Source(o[3], 0) : "";
    std::string e;
    switch (in.op) {
        case Op::kMov: e = s0; break;
        case Op::kAdd: e = s0 + " + " + s1; break;
        case Op::kSub: e = s0 + " - " + s1; break;
        case Op::kMul: e = s0 + " * " + s1; break;
        case Op::kMad: e = s0 + " * " + s1 + " + " + s2; break;
        case Op::kDp3: e = "vec4(dot(" + s0 + ".xyz, " + s1 + ".xyz))"; break;
        case Op::kDp4: e = "vec4(dot(" + s0 + ", " + s1 + "))"; break;
        // The scalar instructions read the swizzled source's w component.
        case Op::kRcp: e = "vec4(1.0 / " + s0 + ".w)"; break;
        // abs keeps the argument from being negative, for which GLSL leaves inversesqrt undefined;
        // kLog does the same for log2.
        case Op::kRsq: e = "vec4(inversesqrt(abs(" + s0 + ".w)))"; break;
        case Op::kMin: e = "min(" + s0 + ", " + s1 + ")"; break;
        case Op::kMax: e = "max(" + s0 + ", " + s1 + ")"; break;
        case Op::kSlt: e = "vec4(lessThan(" + s0 + ", " + s1 + "))"; break;
        case Op::kSge: e = "vec4(greaterThanEqual(" + s0 + ", " + s1 + "))"; break;
        case Op::kExp: e = "vec4(exp2(" + s0 + ".w))"; break;
        case Op::kLog: e = "vec4(log2(abs(" + s0 + ".w)))"; break;
        case Op::kExpp: e = "kairomi_expp(" + s0 + ".w)"; break;
        case Op::kLogp: e = "kairomi_logp(" + s0 + ".w)"; break;
        case Op::kLit: e = "kairomi_lit(" + s0 + ")"; break;
        case Op::kDst: e = "vec4(1.0, " + s0 + ".y * " + s1 + ".y, " + s0 + ".z, " + s1 + ".w)"; break;
        case Op::kFrc: e = "fract(" + s0 + ")"; break;
        case Op::kM4x4: case Op::kM4x3: case Op::kM3x4: case Op::kM3x3: case Op::kM3x2: {
            // The first digit of the macro's name decides between a four-component dot product and
            // one over xyz; the second is the number of rows.
            bool four = in.op == Op::kM4x4 || in.op == Op::kM4x3;
            std::string parts[4];
            for (int r = 0; r < 4; ++r) {
                // The vec4 constructor needs four values, so places beyond the macro's rows are
                // filled: m3x2 gives two dot products and two zeros.
                if (r >= rows) {
                    parts[r] = "0.0";
                    continue;
                }
                std::string row = Source(o[2], r);
                parts[r] = four ? "dot(" + s0 + ", " + row + ")" : "dot(" + s0 + ".xyz, " + row + ".xyz)";
            }
            e = "vec4(" + parts[0] + ", " + parts[1] + ", " + parts[2] + ", " + parts[3] + ")";
            if (rows == 3) mask &= 0x7;
            if (rows == 2) mask &= 0x3;
            break;
        }
        default:
            return Fail("unknown opcode");
    }

    std::string m;
    for (int i = 0; i < 4; ++i)
        if (mask & (1u << i)) m += kComp[i];
    // Handled apart because a0 is an int in the GLSL, as an array index must be. floor comes
    // before int, which would cut towards zero: -1.5 has to give -2, not -1.
    if (vsh::RegTypeOf(o[0]) == RegType::kAddress) {
        // vs.1.x rounds the address down.
        body_ << "    a0 = int(floor((" << e << ").x));\n";
        return true;
    }
    std::string dest = DestName(o[0]);
    // A partial mask selects the same components on both sides, leaving the rest of the register
    // as it was. Mask 0x5 with an add gives "r0.xz = (r1 + r2).xz", where the parentheses make the
    // selector cover the whole sum.
    if (mask == 0xF)
        body_ << "    " << dest << " = " << e << ";\n";
    else
        body_ << "    " << dest << "." << m << " = (" << e << ")." << m << ";\n";
    return true;
}

// Goes through the stream in order: check the version, split into instructions, collect defs, emit
// the body, assemble the text. *glsl is assigned only at the end, so a failure leaves it
// untouched.
bool Translator::Run(const DWORD* tokens, size_t count, std::string* glsl) {
    if (!tokens || count < 2) return Fail("empty shader");
    if ((tokens[0] & 0xFFFFFF00u) != vsh::kVersionBase || (tokens[0] & 0xFF) > 1)
        return Fail("not a vs.1.0 or vs.1.1 token stream");

    // Split into instructions first so defs apply wherever they appear.
    std::vector<Instr> program;
    size_t i = 1;
    bool ended = false;
    // Operand words are skipped by count and never compared with the end token. Words after the
    // end token are ignored.
    while (i < count) {
        DWORD w = tokens[i];
        if (w == vsh::kEndToken) {
            ended = true;
            break;
        }
        if (w & vsh::kRegisterBit) return Fail("register token where an instruction was expected");
        uint32_t n = vsh::OperandCountOf(w);
        // Rejects bits that an opcode word must have clear, and operand counts that run past the
        // array. The subtraction can't wrap because i < count here.
        if ((w & 0xFF00FF00u) != 0 || n > count - i - 1) return Fail("malformed instruction token");
        program.push_back(Instr{vsh::OpcodeOf(w), tokens + i + 1, n});
        i += 1 + n;
    }
    if (!ended) return Fail("token stream has no end token");

    for (const Instr& in : program) {
        if (in.op != Op::kDef) continue;
        // Five words are the destination and four floats; the index check protects the writes to
        // defs_ and defined_.
        if (in.count != 5 || !(in.operands[0] & vsh::kRegisterBit) ||
            vsh::RegTypeOf(in.operands[0]) != RegType::kConst ||
            vsh::RegIndexOf(in.operands[0]) >= static_cast<uint32_t>(vsh::kConstCount))
            return Fail("malformed def");
        uint32_t idx = vsh::RegIndexOf(in.operands[0]);
        // Copies bit patterns without numeric conversion, so the word 0x3F800000 becomes 1.0. If a
        // constant is defined twice, the later def wins.
        std::memcpy(defs_[idx], in.operands + 1, sizeof defs_[idx]);
        defined_[idx] = true;
        anyDef_ = true;
    }
    for (const Instr& in : program)
        if (!Emit(in)) return false;

    std::ostringstream out;
    out << "#version 120\n";
    for (uint32_t v : inputs_) out << "attribute vec4 v" << v << ";\n";
    out << "uniform vec4 c[96];\n"
           "uniform mat4 kairomi_fixup;\n"
           "vec4 kairomi_expp(float f) { float e = floor(f); return vec4(exp2(e), f - e, exp2(f), 1.0); }\n"
           "vec4 kairomi_logp(float f) {\n"
           "    float a = abs(f);\n"
           "    if (a == 0.0) return vec4(-3.402823466e38, 1.0, -3.402823466e38, 1.0);\n"
           "    float e = floor(log2(a));\n"
           "    return vec4(e, a / exp2(e), log2(a), 1.0);\n"
           "}\n"
           "vec4 kairomi_lit(vec4 s) {\n"
           "    float p = clamp(s.w, -128.0, 128.0);\n"
           "    float highlight = (s.x > 0.0 && s.y > 0.0) ? pow(s.y, p) : 0.0;\n"
           "    return vec4(1.0, max(s.x, 0.0), highlight, 1.0);\n"
           "}\n"
           "void main() {\n";
    // GLSL leaves uninitialised locals undefined, so temporaries start at zero in case the shader
    // reads one before writing it.
    for (uint32_t r : temps_) out << "    vec4 r" << r << " = vec4(0.0);\n";
    if (usesAddress_ || relative_) out << "    int a0 = 0;\n";
    // Each def becomes a local d variable. These come before the array k, which is filled from
    // them.
    for (int k = 0; k < vsh::kConstCount; ++k) {
        if (!defined_[k]) continue;
        out << "    vec4 d" << k << " = vec4(" << FloatLiteral(defs_[k][0]) << ", " << FloatLiteral(defs_[k][1])
            << ", " << FloatLiteral(defs_[k][2]) << ", " << FloatLiteral(defs_[k][3]) << ");\n";
    }
    if (anyDef_ && relative_) {
        // Relative reads must see the shader's own defs as well.
        out << "    vec4 k[96];\n    for (int i = 0; i < 96; ++i) k[i] = c[i];\n";
        // Runs after the copy from c, so that a def takes precedence over the uniform of the same
        // index.
        for (int k = 0; k < vsh::kConstCount; ++k)
            if (defined_[k]) out << "    k[" << k << "] = d" << k << ";\n";
    }
    // Position and first colour are always declared, since the closing lines read them
    // unconditionally; a shader that never writes oD0 gives opaque white. The other outputs appear
    // only if an instruction wrote to them.
    out << "    vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n"
           "    vec4 oD0 = vec4(1.0);\n";
    if (writesD1_) out << "    vec4 oD1 = vec4(0.0);\n";
    if (writesFog_) out << "    vec4 oFog = vec4(1.0);\n";
    if (writesPts_) out << "    vec4 oPts = vec4(1.0);\n";
    for (uint32_t t : texcoords_) out << "    vec4 oT" << t << " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    out << body_.str();
    // The output registers are ordinary locals up to here, so the body can write them in parts and
    // in any order before this single transfer.
    out << "    gl_Position = kairomi_fixup * oPos;\n"
           "    gl_FrontColor = oD0;\n";
    if (writesD1_) out << "    gl_FrontSecondaryColor = oD1;\n";
    if (writesFog_) out << "    gl_FogFragCoord = oFog.x;\n";
    if (writesPts_) out << "    gl_PointSize = oPts.x;\n";
    for (uint32_t t : texcoords_) out << "    gl_TexCoord[" << t << "] = oT" << t << ";\n";
    out << "}\n";
    *glsl = out.str();
    return true;
}

}  // namespace

// Both result pointers may be null. On success glsl receives the text and error is cleared; on
// failure glsl is cleared and error receives the reason with a prefix, so neither keeps a stale
// value.
bool TranslateVertexShader(const DWORD* tokens, size_t tokenCount, std::string* glsl, std::string* error) {
    Translator t;
    std::string text;
    if (!t.Run(tokens, tokenCount, &text)) {
        if (error) *error = "vertex shader: " + t.error();
        if (glsl) glsl->clear();
        return false;
    }
    if (glsl) *glsl = text;
    if (error) error->clear();
    return true;
}

}  // namespace platform
