# The core headers that still take the whole Session, each by name: their
# services are not yet on the contexts the session hands out. A new one
# anywhere else fails the check; a header moved onto the contexts comes off
# this list (the check fails while it is still listed).
set(VELTO_SESSION_HEADER_PENDING
)
