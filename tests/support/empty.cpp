// Keeps the support library non-empty when no shared helpers exist yet.
