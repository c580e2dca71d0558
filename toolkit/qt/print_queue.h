// Whether the print queue refused the job just handed to it. Qt keeps quiet when a queue
// refuses a job; where the queue is CUPS's, CUPS still knows (print_queue_cups.cpp); elsewhere
// nothing tells, and a job counts as taken (print_queue_unheard.cpp).
#pragma once

namespace toolkit::qt {

bool queueRefusedTheJob();

} // namespace toolkit::qt
