#pragma once
// The whole module: value model, reader, writer and the .NET collection helpers.

#include "engine/nrbf/Collections.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Value.h"
#include "engine/nrbf/Writer.h"
