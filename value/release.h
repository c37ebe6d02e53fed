// value/release.h — freeing the item lists and member tables of Values
// without recursing without bound.
//
// A Value holds other Values through its list items and its members (and a
// bound method holds its owner, whose members hold it). Freeing the last
// reference to a deeply nested structure (a list in a list ... millions of
// levels) would otherwise recurse once per level in the destructors and run
// off the host stack. The item vector and the member table release their
// Values normally up to a small nesting depth; deeper ones are set aside and
// released by the outermost release, one after the other, so the stack depth
// stays bounded whatever the shape. Setting aside allocates nothing (a
// destructor that ran out of memory there would end the process): what is set
// aside waits in the storage of the record that held it. Only the destructors of ItemData and
// TableData call these, so freeing a Value that holds neither costs nothing more.
#pragma once
#include <vector>

#include "base/ref.h"
#include "value/ref_vector.h"
#include "value/table.h"

struct Value;

void release_nested(RefVector& refs);
void release_nested(BindingVector& entries);
