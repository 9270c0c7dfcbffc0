// The engine in one include: every area header, by area.
#pragma once

// Core: objects, tree, clock, input, scenes, services.
#include "eng/object.h"
#include "eng/ptr.h"
#include "eng/object_array.h"
#include "eng/text.h"
#include "eng/text_dictionary.h"
#include "eng/geometry.h"
#include "eng/node.h"
#include "eng/scheduler.h"
#include "eng/action.h"
#include "eng/action_manager.h"
#include "eng/touch.h"
#include "eng/event_dispatcher.h"
#include "eng/main_queue.h"
#include "eng/director.h"
#include "eng/scene.h"
#include "eng/layer.h"
#include "eng/file_utils.h"
#include "eng/key_value_store.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"
#include "eng/application.h"
#include "eng/audio.h"
#include "eng/audio_recorder.h"
#include "eng/renderer.h"
#include "eng/view.h"

// Nodes that draw, and their resources.
#include "eng/bitmap_font.h"
#include "eng/bitmap_font_cache.h"
#include "eng/bitmap_label.h"
#include "eng/font_cache.h"
#include "eng/font_face.h"
#include "eng/font_library.h"
#include "eng/image_info.h"
#include "eng/menu.h"
#include "eng/menu_item.h"
#include "eng/menu_item_sprite.h"
#include "eng/menu_item_toggle.h"
#include "eng/property_list.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/text_label.h"
#include "eng/text_layout.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"

// Actions.
#include "eng/actions/actions.h"

// Widgets: scroll and table views, particles.
#include "eng/widgets/widgets.h"

// HTTP and the host seam.
#include "eng/host/host_seam.h"
#include "eng/http/http_client.h"
