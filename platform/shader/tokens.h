// Token encoding of assembled vs.1.x vertex shaders, written by
// D3DXAssembleShader and read by platform::TranslateVertexShader.
//
// The stream is a sequence of 32-bit words:
//
//   word 0        version: 0xFFFE0100 | minor (vs.1.0 -> 0xFFFE0100,
//                 vs.1.1 -> 0xFFFE0101)
//   instructions  one opcode word followed by its operand words
//   last word     kEndToken (0x0000FFFF)
//
// Opcode word: bit 31 clear; bits 0..7 the opcode (Op below, never 0xFF);
// bits 16..23 the number of operand words that follow. No other word of the
// stream can equal kEndToken (register words have bit 31 set, opcode words
// have bits 8..15 clear, def values with that bit pattern are written as
// 0x0000FFFE), so a reader may find the end by scanning for it.
//
// Register word (bit 31 set):
//   bits 0..10   register index
//   bit 13       relative: the index is added to a0.x (constants only)
//   bits 16..23  source: swizzle, two bits per result component x, y, z, w
//                (0 = x .. 3 = w); destination: write mask in bits 16..19
//                (x = bit 16 .. w = bit 19)
//   bit 24       source negated
//   bits 28..30  register type (RegType below)
//
// Operands: the destination first, then the sources in assembly order.
// `def cN, a, b, c, d` is Op::kDef with the destination word of cN followed
// by the four floats' bit patterns.
#pragma once

#include <cstdint>

namespace platform {
namespace vsh {

constexpr uint32_t kVersionBase = 0xFFFE0100u;
constexpr uint32_t kEndToken = 0x0000FFFFu;

enum class Op : uint32_t {
    kNop = 1,
    kMov,
    kAdd,
    kSub,
    kMul,
    kMad,
    kDp3,
    kDp4,
    kRcp,
    kRsq,
    kMin,
    kMax,
    kSlt,
    kSge,
    kExp,
    kLog,
    kExpp,
    kLogp,
    kLit,
    kDst,
    kFrc,
    kM4x4,
    kM4x3,
    kM3x4,
    kM3x3,
    kM3x2,
    kDef,
};

enum class RegType : uint32_t {
    kTemp = 0,      // r0..r11
    kInput = 1,     // v0..v15
    kConst = 2,     // c0..c95
    kAddress = 3,   // a0
    kRastOut = 4,   // 0 oPos, 1 oFog, 2 oPts
    kAttrOut = 5,   // oD0, oD1
    kTexCoord = 6,  // oT0..oT7
};

constexpr uint32_t kRegisterBit = 0x80000000u;
constexpr uint32_t kRelativeBit = 1u << 13;
constexpr uint32_t kNegateBit = 1u << 24;
constexpr uint32_t kIdentitySwizzle = 0xE4;  // x, y, z, w

constexpr int kTempCount = 12;
constexpr int kInputCount = 16;
constexpr int kConstCount = 96;
constexpr int kTexCoordCount = 8;

constexpr uint32_t OpcodeWord(Op op, uint32_t operandCount) {
    return static_cast<uint32_t>(op) | (operandCount << 16);
}
constexpr Op OpcodeOf(uint32_t word) { return static_cast<Op>(word & 0xFF); }
constexpr uint32_t OperandCountOf(uint32_t word) { return (word >> 16) & 0xFF; }

constexpr RegType RegTypeOf(uint32_t word) { return static_cast<RegType>((word >> 28) & 7); }
constexpr uint32_t RegIndexOf(uint32_t word) { return word & 0x7FF; }
constexpr uint32_t SwizzleOf(uint32_t word) { return (word >> 16) & 0xFF; }
constexpr uint32_t MaskOf(uint32_t word) { return (word >> 16) & 0xF; }

constexpr uint32_t RegisterWord(RegType type, uint32_t index) {
    return kRegisterBit | (static_cast<uint32_t>(type) << 28) | (index & 0x7FF);
}

}  // namespace vsh
}  // namespace platform
