// Every widget header: bars, nine-slice sprites, shapes and clipping, scrolling lists, particles
// and offscreen pictures.
#pragma once

#include "eng/widgets/clipping_node.h"
#include "eng/widgets/draw_node.h"
#include "eng/widgets/nine_slice_sprite.h"
#include "eng/widgets/particle_batch_node.h"
#include "eng/widgets/particle_definition.h"
#include "eng/widgets/particle_system.h"
#include "eng/widgets/progress_bar.h"
#include "eng/widgets/render_texture.h"
#include "eng/widgets/scroll_view.h"
#include "eng/widgets/table_view.h"
#include "eng/widgets/table_view_cell.h"
