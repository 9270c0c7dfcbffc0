// Every widget header: scroll and table views, particle systems and their batches.
#pragma once

#include "eng/widgets/particle_batch_node.h"
#include "eng/widgets/particle_definition.h"
#include "eng/widgets/particle_system.h"
#include "eng/widgets/scroll_view.h"
#include "eng/widgets/table_view.h"
#include "eng/widgets/table_view_cell.h"
