// One include, chosen by the boundary check through PROBE_HEADER.
#include PROBE_HEADER
