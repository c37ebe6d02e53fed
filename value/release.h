// value/release.h — releasing what a dying Value holds without recursing
// without bound.
//
// A Value holds other Values through its list items, its members and the owner
// of a bound method; freeing the last reference to a deeply nested structure
// (a list in a list ... millions of levels) would otherwise recurse once per
// level in the destructors and run off the host stack. Releases nest normally
// up to a small depth; deeper ones are set aside and released by the outermost
// release, one after the other, so the stack depth stays bounded whatever the
// shape.
#pragma once

struct Value;

// Called by ~Value when the Value holds items, members or an owner: releases
// them now or sets them aside. Leaves those three slots empty.
void release_held_values(Value& value);
