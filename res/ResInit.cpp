// The embedded resources live in this library; the file gives it a translation unit of its own.
namespace TovakRes {
int Anchor = 0;
}
