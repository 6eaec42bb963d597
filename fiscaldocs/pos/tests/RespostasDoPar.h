#pragma once

#include "testsupport/StandInServer.h"

#include <optional>

// The replies a coupon's peer (the gateway, the till's SAT) or a proxy in
// front of it may give to one request, for the lifecycle tables of
// OperacoesNFCeTest.cpp and SATTest.cpp: each table runs every operation of
// its kind against each of them and names the coupon's end state.
namespace testsupport {

enum class RespostaPar {
    Aceita,      // the peer's own acceptance
    Recusada,    // its own refusal
    NaoMantida,  // its word that it holds no such document
    Recebida,    // the document still being worked on, in each word the gateway uses
    Registrada,
    Pendente,
    EmProcessamento,
    Enviada,
    Http504,           // a proxy's time-out
    Http504Excecao,    // the same, with an exception's page
    Http502,
    Http503,
    Vazia200,          // 200 with an empty body
    Html200,           // 200 with an HTML page that names an exception
    Corte,             // the connection cut after the request went out
    OutraChave,        // a line of another document
    OutraEmpresa,      // a line of another company's document
    CampoLongo,        // a field the coupon cannot hold
    DataInexistente,   // a date that does not exist
};

inline const char *NomeResposta(RespostaPar r)
{
    switch (r) {
    case RespostaPar::Aceita: return "aceita";
    case RespostaPar::Recusada: return "recusada";
    case RespostaPar::NaoMantida: return "não mantida";
    case RespostaPar::Recebida: return "RECEBIDA";
    case RespostaPar::Registrada: return "REGISTRADA";
    case RespostaPar::Pendente: return "PENDENTE";
    case RespostaPar::EmProcessamento: return "EM PROCESSAMENTO";
    case RespostaPar::Enviada: return "ENVIADA";
    case RespostaPar::Http504: return "504";
    case RespostaPar::Http504Excecao: return "504 com página de exceção";
    case RespostaPar::Http502: return "502";
    case RespostaPar::Http503: return "503";
    case RespostaPar::Vazia200: return "200 vazio";
    case RespostaPar::Html200: return "200 HTML";
    case RespostaPar::Corte: return "corte depois do pedido";
    case RespostaPar::OutraChave: return "linha de outra chave";
    case RespostaPar::OutraEmpresa: return "linha de outra empresa";
    case RespostaPar::CampoLongo: return "campo longo demais";
    case RespostaPar::DataInexistente: return "data que não existe";
    }
    return "?";
}

// The reply as the transport gives it, for the kinds of reply that are one
// (time-outs, 5xx pages, empty or HTML bodies, a cut); none for the others.
inline std::optional<StandInReply> RespostaDeTransporte(RespostaPar r)
{
    switch (r) {
    case RespostaPar::Http504:
        return StandInReply::text(504, "Gateway Time-out");
    case RespostaPar::Http504Excecao:
        return StandInReply::text(504,
                                  "<html><head><title>504 Gateway Time-out</title></head><body><h1>Gateway Time-out</h1>"
                                  "<pre>java.net.SocketTimeoutException: Read timed out</pre></body></html>",
                                  "text/html");
    case RespostaPar::Http502:
        return StandInReply::text(502, "Bad Gateway");
    case RespostaPar::Http503:
        return StandInReply::text(503, "Service Unavailable");
    case RespostaPar::Vazia200:
        return StandInReply::text(200, "");
    case RespostaPar::Html200:
        return StandInReply::text(200,
                                  "<html><body><h2>Manager eDoc</h2><p>Exception: servico reiniciando, tente mais tarde"
                                  "</p></body></html>",
                                  "text/html");
    case RespostaPar::Corte:
        return StandInReply::close();
    default:
        return std::nullopt;
    }
}

} // namespace testsupport
