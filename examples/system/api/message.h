/* The message of the system example's order service: a request the client sends the server. */
#ifndef MESSAGE_H
#define MESSAGE_H

typedef struct {
    int quantity;
    int unit_price;
} order_request;

#endif
