#pragma once

#include <QString>
#include <array>
#include <vector>

class LinkIndex;

// A page's neighbourhood two links out, from a folder's link index: the
// pages it leads to and the pages those lead to, and the pages that lead to
// it and the pages that lead to those. Each step holds every page once, up
// to a limit; the pages past it are only counted. A link whose target page
// is missing from the folder ends in that page, marked missing (it leads
// nowhere further). Links that name no page the index can place are left
// out.
struct Neighbourhood {
    // Steps from the page: -2 and -1 lead to it, 1 and 2 are led to.
    static constexpr int kSteps = 5;
    static constexpr int stepIndex(int step) { return step + 2; }

    struct Page {
        QString path;    // relative to the folder
        int number = -1; // in the index; -1 for a missing page
        bool missing = false;
    };
    struct Link {
        int fromStep, fromPage; // place in steps: steps[stepIndex(fromStep)][fromPage]
        int toStep, toPage;
    };

    std::array<std::vector<Page>, kSteps> steps;
    std::array<int, kSteps> leftOut{}; // pages past the limit, by step
    std::vector<Link> links;           // between pages shown, each pair once

    // Empty when the page is not in the index.
    static Neighbourhood around(const LinkIndex &index, int page, int maxPagesPerStep);
};
